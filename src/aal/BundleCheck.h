#pragma once
// The layout bundle held to the code before anything is built from it: every child that a
// registered class binds must be in the class's entry (and in each symbol of the class) with a
// kind the class can use. A bundle that fails is bad content, reported line by line like any
// other broken resource, rather than a program error inside a view's constructor.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace aal {

// One line per fault, naming the entry, the class and the child; empty when the bundle is fit.
// Only classes whose slots are filled and whose entries (or symbols) the bundle has are checked:
// a class without an entry is not built from this bundle (see ALB::BundleCreateNodeBy). An entry
// whose elements lead back to it, or that builds an unreasonable number of nodes, is a fault too.
std::vector<std::string> checkBundleBindings(const nlohmann::json& dom);

// What is wrong with the bundle's HEADER for resolution class p (its design size W x H, whose
// shorter side is p, and its scale S, all positive numbers), or none when it is fit.
std::optional<std::string> checkBundleHeader(const nlohmann::json& dom, int p);

}  // namespace aal
