/*
 * Builds boxes, floors and balls in code and logs the physics callbacks an object receives. A test
 * makes its scene with the helpers, adds the recorder to the object it watches, steps the world,
 * then reads the logs. Callbacks append in arrival order, so the order of the entries can be
 * tested as well as their presence.
 */
#pragma once
// Small physics scenes built in code, and a recorder of physics callbacks.
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Register.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace cs::test {

/// Records the physics callbacks its object receives as "Kind:OtherObject".
class ContactRecorder : public Behaviour {
    CS_COMPONENT(ContactRecorder, Behaviour)
public:
    std::vector<std::string> events;
    std::vector<Collision> enters;
    std::vector<ControllerColliderHit> hits;
    std::function<void(const Collision&)> onCollisionEnter;

    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name());
        // Both logs are filled before the hook runs, so a hook that reads them already finds this
        // contact there.
        enters.push_back(c);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay:", c.gameObject->name()); }
    void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.gameObject->name()); }
    void OnTriggerEnter(Collider* c) override { events.push_back("TriggerEnter:" + c->gameObject()->name()); }
    void OnTriggerStay(Collider* c) override { Note("TriggerStay:", c->gameObject()->name()); }
    void OnTriggerExit(Collider* c) override { events.push_back("TriggerExit:" + c->gameObject()->name()); }
    void OnControllerColliderHit(const ControllerColliderHit& h) override {
        // Each hit is kept whole here, while the event text below folds repeats, so the two lists
        // can differ in length.
        hits.push_back(h);
        Note("ControllerHit:", h.gameObject->name());
    }
    /// Events with repeated Stay entries folded into one.
    std::vector<std::string> Folded() const { return events; }

private:
    // Compares with the last entry only: Stay A, Stay A gives one entry, but Stay A, Stay B, Stay
    // A gives three.
    void Note(const char* kind, const std::string& other) {
        std::string e = kind + other;
        if (events.empty() || events.back() != e) events.push_back(std::move(e));
    }
};

// Adds a collider but no Rigidbody; a caller that wants a moving or kinematic box adds the body
// itself.
inline GameObject* MakeBox(const std::string& name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return go;
}

inline GameObject* MakeFloor(int layer = 0, float bounciness = 0.0f) {
    // Centred at y = -0.5 and 1 thick, so the walking surface lies at y = 0.
    GameObject* floor = MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer);
    PhysicMaterial m;
    m.bounciness = bounciness;
    floor->GetComponent<BoxCollider>()->SetMaterial(m);
    return floor;
}

inline GameObject* MakeBall(const std::string& name, Vector3 pos, float radius = 0.5f, int layer = 0, float bounciness = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    PhysicMaterial m;
    m.bounciness = bounciness;
    s->SetMaterial(m);
    // Unlike a box, a ball gets a body, so stepping the world moves it; callers that need level
    // flight turn its gravity off.
    go->AddComponent<Rigidbody>();
    return go;
}

}  // namespace cs::test
