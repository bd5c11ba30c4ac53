/*
 * Implements the object tree: placement derived by walking parent links, and active state pushed
 * down from parent to child. A Transform stores only local values, so world getters compute on
 * each call and world setters convert back through the parent. Each link is held at both ends, in
 * parent_ and in the parent's children_, and SetParent changes them together. Activity changes go
 * in two passes: first RefreshActiveInHierarchy settles the cached flags of the subtree, then
 * PropagateActive wakes or disables components.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace decant::engine {

namespace {
Vector3 RotateZ(Vector3 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Ids count up from 1 in the order classes are first asked for, so they can differ between runs.
std::uint32_t NextComponentTypeId() {
    static std::uint32_t next = 0;
    return ++next;  // 0 is no class's
}

// [SECTION] Transform

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by creation in the World.
        int i = 0;
        for (auto& o : owner_.world().objects()) {
            if (o->transform().parent_ == nullptr) {
                if (o.get() == &owner_) return i;
                ++i;
            }
        }
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed before clamping, so index counts the other siblings: moving A to 2 in [A, B, C]
    // gives [B, C, A].
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        assert(p != this && "SetParent would make a cycle");
    // World values are read while the old parent is still linked; after relinking they would come
    // out through the new one.
    bool wasActive = owner_.activeInHierarchy();
    Vector3 worldPos = position();
    float worldRot = rotationZ();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.RefreshActiveInHierarchy();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotationZ(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 becomes 0.5; a zero parent scale cannot be
        // divided out, so the world value is kept as local.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // Last, so that OnDisable finds the object already in its new place.
    bool nowActive = owner_.activeInHierarchy();
    if (wasActive != nowActive) owner_.PropagateActive(nowActive);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) {
        // Scale, then rotate, then move, from this object outward: (1, 0) with scale 2, rotation
        // 90 and position (5, 0) becomes (5, 2).
        p = {p.x * t->localScale_.x, p.y * t->localScale_.y, p.z * t->localScale_.z};
        p = RotateZ(p, t->localRotation_) + t->localPosition_;
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undo the chain from the root down.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent_)
        chain.push_back(t);
    Vector3 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        p = RotateZ(p - t->localPosition_, -t->localRotation_);
        p = {t->localScale_.x != 0 ? p.x / t->localScale_.x : p.x,
             t->localScale_.y != 0 ? p.y / t->localScale_.y : p.y,
             t->localScale_.z != 0 ? p.z / t->localScale_.z : p.z};
    }
    return p;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent_)
        r += t->localRotation_;
    return r;
}

void Transform::setRotationZ(float degrees) {
    localRotation_ = degrees - (parent_ ? parent_->rotationZ() : 0.0f);
}

// Multiplies axis by axis and ignores rotation, so uneven scales above a turned child give only an
// approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

float Transform::rotationQuaternionZ() const {
    // A turn about +z by a: q = (0, 0, sin(a/2), cos(a/2)); kept with w >= 0 as quaternions are normalised.
    float half = rotationZ() * kDeg2Rad * 0.5f;
    float z = std::sin(half), w = std::cos(half);
    // q and -q are the same turn: 270 degrees gives z = 0.707 and w = -0.707, so -0.707 is
    // returned, the same as for -90.
    return w < 0 ? -z : z;
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    float signedDegrees = axis.z >= 0 ? degrees : -degrees;
    Vector3 offset = position() - point;
    setPosition(point + RotateZ(offset, signedDegrees));
    localRotation_ += signedDegrees;
}

// [SECTION] GameObject

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), id_(world.nextId_++) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    world_.Rename(*this, std::move(name));
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent_;
    const bool now = activeSelf_ && (!parent || parent->owner_.activeInHierarchy_);
    // An unchanged flag ends the walk, as descendants depend on this object only through it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* child : transform_.children_)
        child->owner_.RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    if (was != activeInHierarchy_) PropagateActive(activeInHierarchy_);
}

void GameObject::PropagateActive(bool becameActive) {
    for (auto& c : components_) {
        if (becameActive) {
            world_.WakeComponent(c.get());
        } else {
            if (c->enabledCalled_) {
                // Cleared before the call, so a nested deactivation from OnDisable does not call
                // it again.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            world_.StopSequencesOf(c.get());
        }
    }
    for (Transform* child : transform_.children()) {
        // A child switched off itself was inactive before and stays so, and its subtree with it.
        if (child->gameObject().activeSelf_) child->gameObject().PropagateActive(becameActive);
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t typeId) {
    // Owner and type id are set before the World hears of the component, and components_ owns it
    // by then.
    component->gameObject_ = this;
    component->typeId_ = typeId;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    world_.AttachComponent(raw);
}

}  // namespace decant::engine
