// Start-up: the host's own protocols first, then the plug-ins, whose
// registrations all run before any of their hand-offs.
#include "engine/context.h"
#include "engine/format.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace btd {
namespace {

// Created on first use and never deleted, so the list works whatever the order of static
// initialisation and outlives static destructors.
std::vector<PluginInfo>& plugin_list()
{
    static auto* v = new std::vector<PluginInfo>();
    return *v;
}

struct Entry {
    void (*init)();
    void (*handoff)();
};

void run_plugins(const std::vector<Entry>& entries)
{
    // Every registration before any hand-off, so every name and table
    // exists when a hand-off looks it up.
    for (const auto& e : entries)
        e.init();
    for (const auto& e : entries)
        e.handoff();
}

} // namespace

void engine_init()
{
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a nested call returns at once instead of registering twice.
    done = true;
    register_frame_protocol();
    register_data_protocol();
    register_eth_protocol();
    register_ppp_protocol();
    register_link_layers();
}

std::vector<PluginInfo> load_plugins(const std::string& dir)
{
    engine_init();
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
                files.push_back(name);
        }
        closedir(d);
    } else {
        std::fprintf(stderr, "btdissect: warning: plug-in folder %s cannot be read (%s): frames are decoded without its decoders\n",
                     dir.c_str(), std::strerror(errno));
        return {};
    }
    std::sort(files.begin(), files.end());

    std::vector<Entry> entries;
    std::vector<PluginInfo> loaded;
    for (const auto& name : files) {
        std::string path = dir + "/" + name;
        void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "btdissect: warning: skipping plug-in %s: %s\n", name.c_str(), dlerror());
            continue;
        }
        auto init = reinterpret_cast<void (*)()>(dlsym(h, "plugin_init"));
        auto handoff = reinterpret_cast<void (*)()>(dlsym(h, "plugin_reg_handoff"));
        auto version = static_cast<const char*>(dlsym(h, "version"));
        if (!init || !handoff || !version) {
            std::fprintf(stderr, "btdissect: warning: skipping plug-in %s: it lacks %s\n", name.c_str(),
                         !init ? "plugin_init" : !handoff ? "plugin_reg_handoff" : "version");
            dlclose(h);
            formats_unloaded();
            continue;
        }
        entries.push_back({init, handoff});
        loaded.push_back({name, version});
    }
    run_plugins(entries);
    if (loaded.empty())
        std::fprintf(stderr, "btdissect: warning: plug-in folder %s holds no decoders: frames are decoded without them\n",
                     dir.c_str());
    for (const auto& p : loaded)
        plugin_list().push_back(p);
    return loaded;
}

// The hand-off runs at once, so it can find only what was registered before this call.
void register_linked_plugin(void (*init)(), void (*handoff)(), const char* name, const char* version)
{
    engine_init();
    run_plugins({{init, handoff}});
    plugin_list().push_back({name, version});
}

const std::vector<PluginInfo>& loaded_plugins()
{
    return plugin_list();
}

std::string default_plugin_dir()
{
    char buf[4096];
    // readlink adds no terminator; the string is built from the returned count.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "plugins";
    std::string exe(buf, size_t(n));
    auto slash = exe.rfind('/');
    // "/opt/x/app" gives "/opt/x/plugins", and "/app" gives "/plugins".
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/plugins";
}

} // namespace btd
