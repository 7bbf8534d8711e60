#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// Which ordered pairs of owner ids count as allies. The table is directional: a pair must be
// entered in both orders to be mutual. Lookups compare the two ids where they lie, so asking
// builds no string and allocates nothing.
class AllianceMatrix {
public:
    // The stored answer for the ordered pair; false for a pair never entered.
    bool IsAllied(std::string_view ownerA, std::string_view ownerB) const;
    // Enters (or changes) one direction of a pair.
    void SetAllied(std::string_view ownerA, std::string_view ownerB, bool allied);
    // How many ordered pairs are entered, allied or not.
    size_t Size() const { return entries_.size(); }

private:
    using OwnerPair = std::pair<std::string, std::string>;
    // Orders stored pairs and viewed pairs alike, the first id first.
    struct PairLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, std::string_view>(a.first, a.second) <
                   std::pair<std::string_view, std::string_view>(b.first, b.second);
        }
    };

    std::map<OwnerPair, bool, PairLess> entries_;
};

}  // namespace game
