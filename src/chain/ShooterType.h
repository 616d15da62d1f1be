#pragma once
// How the level's cannon aims, read from the level's description (the cannon calls it
// BallShooter::Type): Rotate turns the cannon towards the touch; Up and Down slide it sideways
// under the touch and fire straight up.
enum class ShooterType { Rotate = 0, Up = 1, Down = 2 };
