#pragma once

// Whether the Ctrl or Shift key is held down now.
bool IsCtrlDown();
bool IsShiftDown();
