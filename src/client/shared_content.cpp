/*
 * Loads the embedded content and keeps one read-only copy of it for the whole process.
 */
#include "client/shared_content.hpp"

#include "content/embedded.hpp"
#include "content/loader.hpp"
#include "engine/api.hpp"

namespace zav::client {
namespace {

core::SharedContent load() {
    auto db = content::load_content(content::embedded_file);
    if (db) return std::make_shared<const content::ContentDb>(std::move(*db));
    engine::print_error(("içerik yüklenemedi: " + db.error().display()).c_str());
    return nullptr;
}

}  // namespace

const core::SharedContent& shared_content() {
    // The language initialises a local static once, even if several threads make the first call
    // together.
    static const core::SharedContent SHARED_CONTENT = load();
    return SHARED_CONTENT;
}

}  // namespace zav::client
