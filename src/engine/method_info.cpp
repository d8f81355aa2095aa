#include "engine/method_info.hpp"

#include <vector>

namespace zav::engine {
namespace {

/// Owns the texts that a `PropertyInfo` points at. None of those pointers may be null.
class Property {
public:
    explicit Property(const Declaration& declaration)
        : declaration_(declaration),
          name_(declaration.name),
          class_name_(declaration.type == Type::Object ? declaration.hint_string : ""),
          hint_string_(std::string_view(declaration.hint_string)) {}

    PropertyInfo info() const {
        const u32 usage = declaration_.type == Type::Nil ? USAGE_DEFAULT | USAGE_NIL_IS_VARIANT : USAGE_DEFAULT;
        return {declaration_.type, &name_, &class_name_, declaration_.hint, &hint_string_, usage};
    }

private:
    Declaration declaration_;
    StringName name_;
    StringName class_name_;
    String hint_string_;
};

}  // namespace

void register_method(const MethodDescription& method) {
    // The result first, then the parameters. So no list is empty, and no pointer into one is null.
    std::vector<Declaration> declarations = {method.result.value_or(Declaration{})};
    declarations.insert(declarations.end(), method.parameters.begin(), method.parameters.end());
    const std::vector<Property> properties(declarations.begin(), declarations.end());
    std::vector<PropertyInfo> infos;
    std::vector<Metadata> metadata;
    for (const Property& property : properties) infos.push_back(property.info());
    for (const Declaration& declaration : declarations) metadata.push_back(declaration.metadata);

    const StringName class_name(method.identity.class_name);
    const StringName name(method.identity.method);
    const MethodInfo info{
        .name = &name,
        .call = method.call,
        .ptrcall = method.ptrcall,
        .flags = method.flags,
        .has_result = method.result.has_value(),
        .result = infos.data(),
        .result_metadata = metadata.front(),
        .argument_count = static_cast<u32>(method.parameters.size()),
        .arguments = infos.data() + 1,
        .argument_metadata = metadata.data() + 1,
    };
    api.classdb_register_extension_class_method(api.library, &class_name, &info);
}

}  // namespace zav::engine
