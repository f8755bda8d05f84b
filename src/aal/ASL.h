#pragma once
// ASL: JSON documents in the host's key/value storage.

#include <string>

#include <nlohmann/json.hpp>

namespace aal {

class ASL {
 public:
  // Stores the value as JSON text under the key (printing key and text to the console).
  static bool saveToLocal(const std::string& key, const nlohmann::json& value);
  // The decoded document under the key, as the decoder gives it; {} when nothing is stored.
  // A stored text that is not valid JSON is kept under key + ".bad" (so nothing is lost), a
  // console line says so, and {} is returned.
  static nlohmann::json getFromLocal(const std::string& key);
  // Keeps a text that cannot be used under key + ".bad" and says so on the console.
  static void keepBadText(const std::string& key, const std::string& text, const std::string& why);
};

}  // namespace aal
