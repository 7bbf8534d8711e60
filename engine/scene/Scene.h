#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    Scene(World* world, std::string name) : world_(world), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    World* OwnerWorld() const { return world_; }
    // True for the scenes whose objects run (loaded and persistent scenes).
    bool IsLive() const { return live_; }
    size_t RootCount() const { return roots_.size(); }
    SceneObject* RootAt(size_t index) const { return roots_[index].get(); }
    SceneObject* FindRoot(std::string_view name) const;
    // An object by slash-separated path from this scene's roots; a leading "/" is allowed.
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class World;

    void AddRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> TakeRoot(SceneObject* root);

    World* world_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    bool live_ = false;
};

}  // namespace engine
