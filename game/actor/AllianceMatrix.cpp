/*
 * Stores alliances per ordered pair of owners: entering A with B says nothing about B with A, and
 * a pair that was not entered counts as not allied.
 */
#include "game/actor/AllianceMatrix.h"

namespace game {

bool AllianceMatrix::IsAllied(std::string_view ownerA, std::string_view ownerB) const {
    const auto found = entries_.find(std::pair(ownerA, ownerB));
    return found != entries_.end() && found->second;
}

void AllianceMatrix::SetAllied(std::string_view ownerA, std::string_view ownerB, bool allied) {
    const auto found = entries_.find(std::pair(ownerA, ownerB));
    if (found != entries_.end()) {
        found->second = allied;
        return;
    }
    entries_.emplace(OwnerPair(ownerA, ownerB), allied);
}

}  // namespace game
