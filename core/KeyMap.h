#pragma once
// The hex pane's keys. Codes are the classic virtual-key numbers, which the
// window maps its own key events onto.

enum VirtualKey : int {
  VkBack = 0x08,
  VkPrior = 0x21,
  VkNext = 0x22,
  VkEnd = 0x23,
  VkHome = 0x24,
  VkLeft = 0x25,
  VkUp = 0x26,
  VkRight = 0x27,
  VkDown = 0x28,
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
};

struct KeyAction {
  KeyCommand Command = KeyCommand::None;
  int NibbleValue = 0; // 0 ... 15 for KeyCommand::Nibble
  bool operator==(const KeyAction&) const = default;
};

// Shift changes nothing; with Ctrl only Home and End mean anything. The
// window passes Alt and Super chords as Ctrl ones, so no chord edits.
KeyAction MapKey(int virtualKey, bool ctrl);
