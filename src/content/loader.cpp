/*
 * Builds the database file by file, then checks it as a whole. `read_file` throws to leave
 * `read_files` at the first bad file, and `load_content` turns that into a returned failure.
 * Validation runs only once all the files have been read, and its messages are returned together.
 */
#include "content/loader.hpp"

#include <fmt/format.h>

#include "content/reader.hpp"
#include "content/validation.hpp"

namespace zav::content {
namespace {

template <Record R>
R read_file(const ContentSource& source, std::string_view name) {
    Result<R> record = read_record<R>(source(name));
    if (!record) throw ContentError::Parse{std::string(name), std::move(record.error())};
    return std::move(*record);
}

ContentDb read_files(const ContentSource& source) {
    ContentDb db;
    db.manifest = read_file<Manifest>(source, "manifest.toml");
    db.balance = read_file<Balance>(source, "balance.toml");
    // The wrapper record stands for the file's top-level key, here `biome`; only the map inside it
    // is kept.
    db.biomes = read_file<BiomesFile>(source, "biomes.toml").biome;
    db.items = read_file<ItemsFile>(source, "items.toml").item;
    db.recipes = read_file<RecipesFile>(source, "recipes.toml").recipe;
    // This file fills two members, so it is read once and then taken apart.
    auto drops = read_file<DropsFile>(source, "drop_tables.toml");
    db.drop_tables = std::move(drops.drop);
    db.biome_drops = std::move(drops.biome_drops);
    db.anchors = read_file<AnchorsFile>(source, "anchors.toml").anchor;
    auto lore = read_file<LoreFile>(source, "lore.toml");
    db.relic_series = std::move(lore.relic_series);
    db.inscriptions = std::move(lore.inscription);
    db.macro_plan = read_file<MacroPlan>(source, "macro_plan.toml");
    return db;
}

}  // namespace

std::string ContentError::display() const {
    if (const auto* parse = std::get_if<Parse>(&cause)) {
        return fmt::format("içerik dosyası ayrıştırılamadı {}: {}", parse->file, parse->error);
    }
    // `cause` has just two alternatives, so it holds `Validation` here.
    return fmt::format("içerik doğrulaması başarısız:\n{}", fmt::join(std::get<Validation>(cause).messages, "\n"));
}

Result<ContentDb, ContentError> load_content(const ContentSource& source) {
    try {
        ContentDb db = read_files(source);
        std::vector<std::string> messages = validate_content(db);
        if (!messages.empty()) return failure(ContentError{ContentError::Validation{std::move(messages)}});
        return db;
    } catch (const ContentError::Parse& error) {
        // Other exceptions, such as one thrown by the source itself, are not turned into a result
        // and reach the caller.
        return failure(ContentError{error});
    }
}

}  // namespace zav::content
