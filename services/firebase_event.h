// One analytics event waiting for the analytics service to become ready.
#pragma once

#include <string>
#include <utility>

class FirebaseEvent {
 public:
  /// `isSelectContent` true for a name/value event (`string1` the name, `string2` the value),
  /// false for a name-only event (`string1` the name, `string2` empty).
  FirebaseEvent(bool isSelectContent, std::string string1, std::string string2)
      : isSelectContent_(isSelectContent), str1_(std::move(string1)), str2_(std::move(string2)) {}

  bool isSelectContent() const { return isSelectContent_; }
  const std::string& GetStr1() const { return str1_; }
  const std::string& GetStr2() const { return str2_; }

  bool operator==(const FirebaseEvent&) const = default;

 private:
  bool isSelectContent_;
  std::string str1_;
  std::string str2_;
};
