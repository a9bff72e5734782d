// Walking a frame's tree in order (an item, then its children, then its
// next sibling) without recursion, so a deep tree costs no stack.
#pragma once

#include "engine/engine.h"

#include <vector>

namespace btd {

class TreeWalker {
public:
    // Calls visit(node) for every item under `root` (root itself excluded).
    template <class Visit>
    void walk(const proto_node* root, Visit&& visit)
    {
        if (!root)
            return;
        pending_.clear();
        const proto_node* n = root->first_child;
        while (n) {
            visit(n);
            if (n->first_child) {
                if (n->next)
                    pending_.push_back(n->next);
                n = n->first_child;
            } else if (n->next) {
                n = n->next;
            } else if (!pending_.empty()) {
                n = pending_.back();
                pending_.pop_back();
            } else {
                n = nullptr;
            }
        }
    }

private:
    std::vector<const proto_node*> pending_; // next siblings still to visit
};

} // namespace btd
