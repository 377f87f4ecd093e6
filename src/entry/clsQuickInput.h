#pragma once

namespace tallowin::host {
class Range;
}

namespace tallowin::entry {

// The quick-entry aids for typing marks into the Raw Score sheet: the
// hide-as-you-enter mode (Settings H2; the workbook's change handling does
// the hiding), the frozen number and name columns, the row highlight
// (Settings I2) with its selection hook, and the voice keyboard.
class clsQuickInput {
 public:
  void HideStu();
  void unHideStu();
  void LockNameCol();
  void unLockNameCol();
  void LightRow();
  void unLightRow();
  // The selection hook: marks the active cell's row by selecting it together
  // with the active cell. The selection it makes enters the hook again; that
  // nested call finds the active cell in column A and selects nothing, so
  // the hook never re-selects without end. `Target` is not used.
  void LightDispRow(const host::Range& Target);
  // Opens the voice keyboard (frmSpeakNum) without waiting for it; a second
  // call while it is open shows it again, at the student it has reached.
  void SpeakNum();
};

}  // namespace tallowin::entry
