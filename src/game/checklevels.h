// --check-levels: checks every level file of the data folder.
#pragma once

// Prints one line per level file; returns the process exit code (0 when all pass).
int RunLevelCheck();
