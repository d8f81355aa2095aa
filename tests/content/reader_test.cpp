/*
 * Reads small pieces of TOML into typed values and compares either the resulting JSON or the error
 * text. The tables of cases go through check, which calls the read function of each case. That
 * wraps the text as the field v of a Holder, so one helper serves plain values, containers,
 * enumerations and records. The last two tests call read_record themselves, because read keeps
 * only the last line of an error and so loses its position.
 */
#include "content/reader.hpp"

#include <gmock/gmock.h>

#include "content/database.hpp"
#include "content/json.hpp"

namespace zav::content {
namespace {

// A record with the single field v, since read_record reads whole documents and not bare values.
template <class T>
struct Holder {
    T v{};
    ZAV_RECORD(Holder, v);
};

/// What `v = <toml>` reads as: the value's JSON, or the message of the error.
template <class T>
std::string read(const std::string& toml) {
    const auto holder = read_record<Holder<T>>("v = " + toml);
    if (holder) return canonical_json(holder->v);
    // Errors end in a newline, which has to go first: the search for the last newline would
    // otherwise find that one and leave an empty string.
    const std::string error = holder.error().substr(0, holder.error().size() - 1);
    return error.substr(error.rfind('\n') + 1);
}

struct Case {
    // A plain function pointer, so that the versions of read for different types fit in one table.
    std::string (*reader)(const std::string&);
    const char* toml;
    const char* expected;
};

void check(std::initializer_list<Case> cases) {
    // Prints the TOML on a failure, since all cases fail on this same line and could not be told
    // apart.
    for (const Case& each : cases) EXPECT_EQ(each.reader(each.toml), each.expected) << each.toml;
}

TEST(Reader, PlainFields) {
    // Integer fields check their range and refuse floating-point literals, even 1.0.
    // Floating-point fields take integers and round them: 16777217 is 2^24 + 1, which f32 cannot
    // hold. 1e39 overflows f32 to infinity, which the JSON shows as null.
    check({
        {read<u8>, "255", "255"},
        {read<u8>, "256", "invalid value: integer `256`, expected u8"},
        {read<u32>, "-1", "invalid value: integer `-1`, expected u32"},
        {read<i32>, "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
        {read<u8>, "1.0", "invalid type: floating point `1.0`, expected u8"},
        {read<u8>, "1e-7", "invalid type: floating point `0.0000001`, expected u8"},
        {read<u8>, "-inf", "invalid type: floating point `-inf`, expected u8"},
        {read<u8>, "nan", "invalid type: floating point `NaN`, expected u8"},
        {read<f32>, "16777217", "16777216.0"},
        {read<f64>, "16777217", "16777217.0"},
        {read<f32>, "1e39", "null"},
        {read<f32>, "1.00000005960464478", "1.0"},  // through 64 bits; rounded once it would be 1.0000001
        {read<f32>, "true", "invalid type: boolean `true`, expected f32"},
        {read<f64>, "1979-05-27", "invalid type: map, expected f64"},
        {read<bool>, R"("a\"\n\e")", R"(invalid type: string "a\"\n\u{1b}", expected a boolean)"},
        {read<std::string>, "[]", "invalid type: sequence, expected a string"},
        {read<char32_t>, "'ş'", "\"ş\""},
        {read<char32_t>, "'ab'", "invalid value: string \"ab\", expected a character"},
        {read<char32_t>, "''", "invalid value: string \"\", expected a character"},
        {read<char32_t>, "1", "invalid type: integer `1`, expected a character"},
    });
}

TEST(Reader, Containers) {
    // Ids come out in byte order, so ç follows zz. A Pair ignores elements after the second, and
    // reports a wrong element before a missing one. Without quotes, mat.sis is a dotted key and
    // makes a nested table, not an id. A date reads as a map with one private key.
    check({
        {read<std::vector<u8>>, "{}", "invalid type: map, expected a sequence"},
        {read<Pair<u32>>, "[1, 3, 'ignored']", "[1,3]"},
        {read<Pair<u32>>, "[2]", "invalid length 1, expected an array of length 2"},
        {read<Pair<u32>>, "['x']", "invalid type: string \"x\", expected u32"},
        {read<Pair<u32>>, "30", "invalid type: integer `30`, expected an array of length 2"},
        {read<IdMap<u8>>, "{ 'ç' = 1, zz = 2,\n z = 3, }", R"({"z":3,"zz":2,"ç":1})"},
        {read<IdMap<u32>>, "{ mat.sis = 6 }", "invalid type: map, expected u32"},
        {read<IdMap<u8>>, "3", "invalid type: integer `3`, expected a map"},
        {read<IdMap<std::string>>, "1979-05-27", R"({"$__toml_private_datetime":"1979-05-27"})"},
    });
}

TEST(Reader, Enumerations) {
    // A variant is written as a string, or as the only key of a table, with an empty table or
    // array as its value. Case matters in names, and the number of keys is checked before the
    // names are.
    check({
        {read<AnchorKind>, "'wonder'", "\"wonder\""},
        {read<AnchorKind>, "{ wonder = {} }", "\"wonder\""},
        {read<AnchorKind>, "{ wonder = [] }", "\"wonder\""},
        {read<AnchorKind>, "'Anchor'", "unknown variant `Anchor`, expected `anchor` or `wonder`"},
        {read<AnchorKind>, "{ x = 1 }", "unknown variant `x`, expected `anchor` or `wonder`"},
        {read<AnchorKind>, "{}", "wanted exactly 1 element, found 0 elements"},
        {read<AnchorKind>, "{ a = 1, b = 2 }", "wanted exactly 1 element, more than 1 element"},
        {read<AnchorKind>, "{ wonder = { x = 1 } }", "expected empty table"},
        {read<AnchorKind>, "{ wonder = [1] }", "expected empty array"},
        {read<AnchorKind>, "{ wonder = 07:32 }", "expected table, found datetime"},
        {read<AnchorKind>, "1979-05-27", "wanted string or table"},
    });
}

TEST(Reader, RecordsInTableAndArrayForm) {
    // The array form fills the fields in order and ignores extra elements. If it ends early,
    // fields that may be left out are filled in, and the error gives the index of the first one
    // that may not: AnchorRule gets four elements, three more fields can be absent, hence length
    // 7. Table keys are visited in sorted order, not as written, so max_size fails before zzz is
    // seen, but aaa is refused before max_size.
    check({
        {read<CrewBalance>, "[1, 4, 60, 'ignored']", R"({"min_size":1,"max_size":4,"disconnect_grace_s":60.0})"},
        {read<CrewBalance>, "[1, 4]", "invalid length 2, expected struct CrewBalance with 3 elements"},
        {read<CrewBalance>, "{ min_size = 1 }", "missing field `max_size`"},
        {read<CrewBalance>, "{ zzz = 1, max_size = -1 }", "invalid value: integer `-1`, expected u8"},
        {read<CrewBalance>, "{ max_size = -1, aaa = 1 }",
         "unknown field `aaa`, expected one of `min_size`, `max_size`, `disconnect_grace_s`"},
        {read<CrewBalance>, "5", "invalid type: integer `5`, expected struct CrewBalance"},
        {read<DropTable>, "1979-05-27", "unknown field `$__toml_private_datetime`, expected `entries`"},
        {read<DropTable>, "[]", "invalid length 0, expected struct DropTable with 1 element"},
        {read<AnchorRule>, "['a', 'b', 'anchor', []]", "invalid length 7, expected struct AnchorRule with 11 elements"},
        {read<BiomeDef>, "['k', 'a', 'b', 1, 2, 3, 4, 5, 6, 7]",
         "invalid length 11, expected struct BiomeDef with 13 elements"},
        {read<ItemDef>, "['relic', 'a', 'b', 2]",
         R"({"kind":"relic","name_tr":"a","name_en":"b","mass_kg":2.0,"stackable":false,"bound":false,)"
         R"("series":null,"inscription":null,"slot":null,"tint":null,"modifiers":null})"},
        {read<Modifiers>, "[0.8]",
         R"({"exposure_gain_mult":0.8,"climb_slope_bonus_deg":0.0,"climb_speed_mult":1.0,)"
         R"("lantern_burn_mult":1.0,"carry_slow_mult":1.0})"},
    });
}

TEST(Reader, PointsAtTheKeyOrValueInCharacters) {
    // Columns count characters from 1. As ı and ğ take two bytes each, a count of bytes would give
    // 42.
    EXPECT_EQ(read_record<Holder<NearRule>>("# çapa\nv = { feature = 'ığ', max_distance_m = 'far' }\n").error(),
              "TOML parse error at line 2, column 40\n"
              "  |\n"
              "2 | v = { feature = 'ığ', max_distance_m = 'far' }\n"
              "  |                                        ^^^^^\n"
              "invalid type: string \"far\", expected f32\n");
    // An unknown field is pointed at by its key, here behind two spaces.
    EXPECT_THAT(read_record<Holder<NearRule>>("[v]\n  radius = 1").error(),
                testing::StartsWith("TOML parse error at line 2, column 3\n"));
    // A missing field has no place of its own, so the error points at the header of its table.
    EXPECT_THAT(read_record<Holder<NearRule>>("\n\n[v]\nfeature = ''").error(),
                testing::StartsWith("TOML parse error at line 3, column 1\n"));
}

TEST(Reader, MalformedTextIsAnErrorNotAnAbort) {
    // Among these are a key given twice, a byte that is not UTF-8, a number too large for f64 and
    // a string that is never closed.
    for (const char* text : {"[=]", "v=[}", "v = 1\nv = 2", "v = '\xFF'", "v = 1e400", "v = \"\"\"\\\n  ş", "v ="}) {
        const auto record = read_record<Holder<f64>>(text);
        ASSERT_FALSE(record) << text;
        EXPECT_THAT(record.error(), testing::StartsWith("TOML parse error at line "));
    }
}

}  // namespace
}  // namespace zav::content
