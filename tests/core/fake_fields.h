// Fakes that behave like the window's edit controls: setting a different
// text raises the change event inside SetText; an equal text raises nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/field_sync.h"
#include "settings/display_settings.h"
#include "tests/support/recording_settings.h"

namespace manovo2::testing_support {

class FakeField : public Field {
 public:
  explicit FakeField(int tag) : tag_(tag) {}
  int Tag() const override { return tag_; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    if (text == text_) return;
    text_ = text;
    selectionStart_ = CharacterCount(text_);  // like an edit box: caret at the end
    selectionLength_ = 0;
    ++changeEvents;
    if (onChange) onChange(*this);
  }
  int CaretPosition() const override { return selectionStart_; }
  void SetSelection(int start, int length) override {
    selectionStart_ = start;
    selectionLength_ = length;
  }
  int SelectionLength() const { return selectionLength_; }
  // What the user's typing does, before the change event.
  void Type(const std::string& text) { SetText(text); }

  std::function<void(FakeField&)> onChange;
  int changeEvents = 0;

 private:
  int tag_;
  std::string text_ = "0";
  int selectionStart_ = 0;
  int selectionLength_ = 0;
};

class FakeBoxes : public DisplayCheckBoxes {
 public:
  bool IsChecked(Option option) const override { return checked.at(option); }
  void SetEnabled(Option option, bool enabled) override { this->enabled[option] = enabled; }
  std::map<Option, bool> checked{
      {Option::kShowExpFormat, false}, {Option::kShowExpPlusSign, false}, {Option::kShowExpZeroSuppress, false}};
  std::map<Option, bool> enabled{{Option::kShowExpPlusSign, true}, {Option::kShowExpZeroSuppress, true}};
};

class FakeHost : public FieldHost {
 public:
  void ShowNotANumber(const std::string& message) override {
    messages.push_back(message);
    if (whileBoxShown) whileBoxShown();
  }
  void ReportError(const std::string& message) override { errors.push_back(message); }
  std::optional<std::string> ClipboardText() override { return clipboard; }
  bool SetClipboardText(const std::string& text) override {
    if (!clipboardWritable) return false;
    clipboard = text;
    return true;
  }
  Field* ActiveField() override { return active; }

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::optional<std::string> clipboard = std::string();
  bool clipboardWritable = true;
  Field* active = nullptr;
  std::function<void()> whileBoxShown;
};

// Eighteen fake fields wired to one synchronizer, which listens to the
// options' changes in a recording store, as the window wires them.
struct FieldBench {
  FieldBench() {
    FieldArray edits;
    for (int tag = 1; tag <= kFieldCount; ++tag) {
      fields.push_back(std::make_unique<FakeField>(tag));
      edits[tag - 1] = fields.back().get();
    }
    const DisplayOptions defaults = DefaultDisplayOptions();
    sync = std::make_unique<FieldSynchronizer>(edits, boxes, host, locale, defaults.significantFormat,
                                               defaults.exponentFormat);
    for (auto& field : fields) field->onChange = [this](FakeField& f) { sync->OnFieldEdited(f); };
    settings.Listen(*sync);
  }
  ~FieldBench() { settings.StopListening(*sync); }
  FieldBench(const FieldBench&) = delete;
  FieldBench& operator=(const FieldBench&) = delete;
  FakeField& operator[](int tag) { return *fields[tag - 1]; }
  // A box that changes tells the store, as a click does.
  void Check(Option box, bool on) {
    if (boxes.checked[box] == on) return;
    boxes.checked[box] = on;
    settings.Change({box, on});
  }

  NumberLocale locale;  // "." and ",", whatever the machine's locale says
  FakeBoxes boxes;
  FakeHost host;
  RecordingSettings settings;  // its writes: "ShowExpFormat=1", in order
  std::vector<std::unique_ptr<FakeField>> fields;
  std::unique_ptr<FieldSynchronizer> sync;
};

}  // namespace manovo2::testing_support
