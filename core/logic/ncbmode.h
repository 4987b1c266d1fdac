#pragma once

// NCBModeDialog derives from NCBModeBase, so NCBModeDialog::NCBMode names this enumeration.
struct NCBModeBase
{
    // The control source of a unit.
    enum NCBMode : int { Automatic = 0, Scenario = 1, RemoteControl = 2, MovementDetection = 3 };
};
