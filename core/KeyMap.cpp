/*
 * Turns a virtual-key code and the Ctrl state into a hex-pane command. With Ctrl, only Home and
 * End count, as document jumps. Plain keys map to edits and movements, digit, numpad-digit and A
 * to F keys become a nibble value from 0 to 15, and any other key gives the None command.
 */
#include "KeyMap.h"

KeyAction MapKey(int virtualKey, bool ctrl) {
  if (ctrl) {
    switch (virtualKey) {
    case VkHome: return {KeyCommand::DocumentStart};
    case VkEnd: return {KeyCommand::DocumentEnd};
    default: return {};
    }
  }
  switch (virtualKey) {
  case VkBack: return {KeyCommand::Backspace};
  case VkEscape: return {KeyCommand::ClearSelection};
  case VkInsert: return {KeyCommand::ToggleInsertMode};
  case VkDelete: return {KeyCommand::Delete};
  case VkPrior: return {KeyCommand::PageUp};
  case VkNext: return {KeyCommand::PageDown};
  case VkEnd: return {KeyCommand::LineEnd};
  case VkHome: return {KeyCommand::LineStart};
  case VkLeft: return {KeyCommand::Left};
  case VkUp: return {KeyCommand::Up};
  case VkRight: return {KeyCommand::Right};
  case VkDown: return {KeyCommand::Down};
  default: break;
  }
  if (virtualKey >= Vk0 && virtualKey <= Vk0 + 9)
    return {KeyCommand::Nibble, virtualKey - Vk0};
  if (virtualKey >= VkNumpad0 && virtualKey <= VkNumpad0 + 9)
    return {KeyCommand::Nibble, virtualKey - VkNumpad0};
  // For example 'C' (0x43) gives 0x43 - 0x41 + 10 = 12.
  if (virtualKey >= VkA && virtualKey <= VkF)
    return {KeyCommand::Nibble, virtualKey - VkA + 10};
  return {};
}
