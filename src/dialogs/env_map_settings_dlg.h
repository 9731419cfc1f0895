// The environment map settings command of Render > Environment Map Settings and of the render
// settings' environment-map button.
#pragma once

#include <cstdint>

// The dialog is not in the program yet: the message line says so. Answers 1.
int16_t LwEnvMapSettingsDlg_Run(int16_t, int16_t);
