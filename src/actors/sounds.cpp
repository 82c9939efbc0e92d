// Sound events of the actors: footsteps, shots, explosions, the player's
// death and the warps, each a one-shot sample on a free play request.
#include "actors/sounds.h"

#include "actors/actors.h"
#include "actors/palette.h"
#include "assets/catalogue.h"
#include "platform/sound.h"
#include "world/play.h"
#include "world/render.h"

namespace {

int ClampVolume(int volume) {
    if (volume < 1) return 1;
    if (volume > 64) return 64;
    return volume;
}

int Abs(int value) { return value < 0 ? -value : value; }

bool FootstepFrame(int frame) { return frame == 5 || frame == 11 || frame == 17 || frame == 23; }

// The robot's legs inside the view, where they are drawn, so that steps are
// not heard from a robot only just at the edge.
bool RobotOnScreen(const ActorPart& lower) { return InView(lower.x, lower.y - 10); }

}  // namespace

SampleCallList SampleCallsMade;

void PlaySample(int sample, int volume) {
    // Request 31 is the one taken over when every other is busy.
    int slot = 31;
    for (int i = 0; i < 31; ++i) {
        if (!SoundObjectPlaying(SoundSlots[i])) {
            slot = i;
            break;
        }
    }
    const int object = SoundSlots[slot];
    SoundObjectAttach(object, sample);
    SoundObjectVolume(object, volume);
    SoundObjectStart(object);
    SoundUpdate();
    if (SampleCallsMade.count < MaxSampleCalls) SampleCallsMade.calls[SampleCallsMade.count++] = {sample, volume};
}

int DistanceVolume() {
    const ActorPart& robot = Current().lower;
    const ActorPart& player = Play.ActorTable[0].lower;
    const int distance = Abs(robot.x - player.x) + Abs(robot.y - player.y);
    // A robot right on the player's point is as loud as one beside it.
    if (distance == 0) return 64;
    return ClampVolume(1000 / distance);
}

void PlayRobotSounds() {
    const ActorPart& lower = Current().lower;
    const int volume = DistanceVolume();
    if (RobotOnScreen(lower) && FootstepFrame(lower.frame) && lower.state == ActorStates::Normal &&
        lower.move > MoveCodes::Stand)
        PlaySample(SampleRobotStep, volume);
    if (lower.laser > LaserStates::Ready && lower.frame == 15 && lower.state != ActorStates::Destroyed)
        PlaySample(SampleRobotShot, 64);
    if (lower.state == ActorStates::Destroyed && lower.frame == 1) PlaySample(SampleExplosion, ClampVolume(3 * volume));
}

void PlayPlayerSounds() {
    const ActorPart& lower = Play.ActorTable[0].lower;
    if (FootstepFrame(lower.frame) && lower.state == ActorStates::Normal && lower.move > MoveCodes::Stand)
        PlaySample(SamplePlayerStep, 40);
    if (lower.laser == LaserStates::Spent && lower.frame == 1) PlaySample(SamplePlayerShot, 64);
    if (Play.ExitState == ExitStates::WarpingOut && lower.frame == 1) PlaySample(SampleWarpOut, 64);
    if (Play.WarpInFading == 1 && lower.frame == 2) PlaySample(SampleWarpIn, 64);
    if (lower.state == ActorStates::Destroyed && lower.frame == 1) PlaySample(SamplePlayerHit, 64);
}
