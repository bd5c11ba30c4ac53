#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"

namespace decant::engine {

class Component;
class GameObject;
class World;

// A number per component class, given the first time an object of that class is added; GetComponent and the
// finds match on it instead of a dynamic_cast per component visited.
std::uint32_t NextComponentTypeId();
template <typename T>
std::uint32_t ComponentTypeId() {
    static const std::uint32_t id = NextComponentTypeId();
    return id;
}
// The component as a T (a T itself or a class derived from it), or nullptr (defined in Component.h).
template <typename T>
T* ComponentAs(Component* component);

// Position, z rotation and scale of an object, local to its parent. The world values are derived on
// demand by walking up the parents; rotation is a z angle in degrees (2D game: no other axis turns).
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Moves this object under `parent` (nullptr: the root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    float localRotationZ() const { return localRotation_; }
    void setLocalRotationZ(float degrees) { localRotation_ = degrees; }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; }

    Vector3 position() const;
    void setPosition(Vector3 world);
    float rotationZ() const;  // world z angle in degrees
    void setRotationZ(float degrees);
    Vector3 lossyScale() const;
    // z component of the unit quaternion of the world rotation (a turn of a degrees about +z).
    float rotationQuaternionZ() const;
    // Turns the object about a world point around a z axis: (0,0,1) counter-clockwise, (0,0,-1) clockwise.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  private:
    friend class GameObject;
    friend class World;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
};

// A scene object. Objects are owned by the World; code keeps plain pointers to the objects its
// scene wires, or a Weak<T> where the object may go away first.
class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    std::uint64_t id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent: kept up to date by SetActive, SetParent and destruction.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // The component is created at once; Awake and OnEnable follow at once, or when the scene or
    // template being built is finished, or when the object first becomes active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentTypeId<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    const std::shared_ptr<int>& lifetime() const { return lifetime_; }

    // Build index of the scene this object belongs to; kSurvivor for objects kept across scene loads.
    static constexpr int kSurvivor = -1;
    int scene() const { return scene_; }

  private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component, std::uint32_t typeId);
    void PropagateActive(bool becameActive);
    // Takes activeInHierarchy from the parent and passes a change down.
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::uint64_t id_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;  // marked for destruction at the end of the frame
    int scene_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

// A pointer that knows when its object has been destroyed.
template <typename T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target);  // NOLINT(google-explicit-constructor): a Weak is made from a pointer freely
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

// Shows or hides `object`; nothing when it is missing (a part the scene set-up did not give).
inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace decant::engine
