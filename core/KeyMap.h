#pragma once
// The hex pane's keys. Codes are the classic virtual-key numbers, which the
// window maps its own key events onto.

enum VirtualKey : int {
  VkBack = 0x08,
  VkEscape = 0x1B,
  VkPrior = 0x21,
  VkNext = 0x22,
  VkEnd = 0x23,
  VkHome = 0x24,
  VkLeft = 0x25,
  VkUp = 0x26,
  VkRight = 0x27,
  VkDown = 0x28,
  VkInsert = 0x2D,
  VkDelete = 0x2E,
  Vk0 = 0x30,
  VkA = 0x41,
  VkF = 0x46,
  VkNumpad0 = 0x60,
};

enum class KeyCommand {
  None,
  Backspace,
  Delete,
  PageUp,
  PageDown,
  LineEnd,
  LineStart,
  Left,
  Up,
  Right,
  Down,
  DocumentStart,
  DocumentEnd,
  Nibble,
  ClearSelection,
  ToggleInsertMode,
};

struct KeyAction {
  KeyCommand Command = KeyCommand::None;
  int NibbleValue = 0; // 0 ... 15 for KeyCommand::Nibble
  bool operator==(const KeyAction&) const = default;
};

// Shift is the editor's: it selects. With Ctrl only Home and End mean
// anything; the window passes Alt and Super chords as Ctrl ones, so no
// chord edits.
KeyAction MapKey(int virtualKey, bool ctrl);
