// Which earlier frames each frame depends on: the decoders name the state
// they read and set (p_state_used, p_state_learnt) on a frame's first pass,
// and the reading keeps, per frame, the frames that last set what it read.
#include "engine/context.h"

namespace btd {

// Out of line from the calls below, so that a reading which records nothing
// passes them without saving a register.
[[gnu::noinline]] void Dependencies::used(int proto, guint32 key, uint32_t frame)
{
    auto it = learnt_from_.find(state_key(proto, key));
    if (it == learnt_from_.end() || it->second == frame)
        return;
    uint32_t dep = it->second;
    if (frame + 1 < start_.size()) {
        overflowed_ = true; // a first pass out of order: not recorded
        return;
    }
    open(frame);
    // A frame that reads the same state twice depends on its frame once.
    for (size_t i = start_[frame]; i < deps_.size(); ++i)
        if (deps_[i] == dep)
            return;
    if (deps_.size() >= kMaxEdges) {
        overflowed_ = true;
        return;
    }
    deps_.push_back(dep);
}

[[gnu::noinline]] void Dependencies::learnt(int proto, guint32 key, uint32_t frame)
{
    uint64_t k = state_key(proto, key);
    auto it = learnt_from_.find(k);
    if (it != learnt_from_.end()) {
        it->second = frame;
        return;
    }
    if (learnt_from_.size() >= kMaxStates) {
        overflowed_ = true;
        return;
    }
    learnt_from_.emplace(k, frame);
}

void Dependencies::open(uint32_t frame)
{
    // Frames come in order on their first pass: the ones between the last
    // and this one depend on nothing.
    while (start_.size() <= frame)
        start_.push_back(uint32_t(deps_.size()));
}

void Dependencies::mark(uint32_t frame, std::vector<bool>& marks) const
{
    std::vector<uint32_t>& todo = todo_;
    todo.assign(1, frame);
    while (!todo.empty()) {
        uint32_t f = todo.back();
        todo.pop_back();
        if (f >= marks.size())
            marks.resize(size_t(f) + 1 + marks.size() / 2, false);
        if (marks[f])
            continue;
        marks[f] = true;
        if (f >= start_.size())
            continue;
        size_t end = f + 1 < start_.size() ? start_[f + 1] : deps_.size();
        for (size_t i = start_[f]; i < end; ++i)
            todo.push_back(deps_[i]);
    }
}

} // namespace btd

using btd::g_ctx;

namespace {

// The reading's record of dependencies when the frame being decoded is on
// its first pass and someone asks; else null.
btd::Dependencies* recording()
{
    if (!g_ctx || !g_ctx->deps || !g_ctx->pinfo.fd || g_ctx->pinfo.fd->flags.visited)
        return nullptr;
    return g_ctx->deps;
}

} // namespace

void p_state_used(int proto, guint32 key)
{
    if (btd::Dependencies* d = recording())
        d->used(proto, key, g_ctx->pinfo.fd->num);
}

void p_state_learnt(int proto, guint32 key)
{
    if (btd::Dependencies* d = recording())
        d->learnt(proto, key, g_ctx->pinfo.fd->num);
}
