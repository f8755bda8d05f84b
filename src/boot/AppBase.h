#pragma once
// AppBase and mainApp: the application object. run() looks the scene up in each search root
// ("code.myBoot"), constructs it with (application, name) and runs it as the engine's scene.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace boot {

class AppBase;

// A scene of the boot: the engine node it runs as, entered when the application shows it.
class AppScene {
 public:
  virtual ~AppScene() = default;
  // The engine scene root; onEnter runs when it enters.
  virtual std::shared_ptr<engine::Node> get_root() = 0;
  virtual void onEnter() = 0;
};

class AppBase {
 public:
  using Factory = std::function<std::unique_ptr<AppScene>(AppBase& app, const std::string& name)>;

  struct Configs {
    std::string defaultSceneName;
    std::vector<std::string> viewsRoot;
    std::string modelsRoot;
  };

  explicit AppBase(Configs configs);
  virtual ~AppBase() = default;

  // Scene modules by their full name ("code.myBoot").
  static void registerScene(const std::string& moduleName, Factory factory);

  // Creates the scene (default: defaultSceneName) and runs it. False after printing the error
  // when no search root provides it.
  bool run(const std::string& sceneName = "");
  // The error text when a scene name is found in no search root.
  std::string notFoundMessage(const std::string& sceneName) const;

  AppScene* get_scene() const { return _scene.get(); }
  const Configs& get_configs() const { return _configs; }

 private:
  static std::map<std::string, Factory>& scenes();
  Configs _configs;
  std::unique_ptr<AppScene> _scene;
};

class mainApp : public AppBase {
 public:
  mainApp();
};

}  // namespace boot
