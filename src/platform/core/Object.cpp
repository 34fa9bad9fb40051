/*
 * Hands out slots and serials for engine objects; a freed slot is reused last in, first out, under
 * a fresh serial.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace cs {

namespace {
uint32_t gNextSerial = 1;
}

uint32_t NextSerial() { return gNextSerial++; }

uint32_t ObjectTable::Add(Object* o, uint32_t& serialOut) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        i = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    serialOut = NextSerial();
    slots_[i] = {o, serialOut};
    return i;
}

void ObjectTable::Remove(uint32_t index) {
    // Slot 0 stands for the null handle, so it must not reach the free list and be given to an
    // object.
    if (index == 0 || index >= slots_.size()) return;
    slots_[index] = {};
    free_.push_back(index);
}

ObjectTable& CurrentObjectTable() { return Engine::Current().objects(); }

Object::Object() = default;
Object::~Object() = default;

}  // namespace cs
