// The end of what StartVideo started: the teardown stops the kit's timer
// before the sound output that its callback services is closed.
#pragma once

void StopVideoTimer();
