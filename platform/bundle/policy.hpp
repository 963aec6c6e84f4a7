// What a content bundle may make. Bundles are downloaded files, so a template may hold only the
// types that marker content is made of, and its bindings may reach only its own objects.
//
// The policy is an allow-list of registered type names: a type that nobody listed is refused, so
// a component added to the app later stays out of bundles until someone decides it is content.
// The engine lists its own primitives (canvas and widgets, camera, audio source, video player).
// The app allows each of its content types where that type is registered, with one line beside
// the type's other registrations:
//
//   VANTREL_CONTENT_COMPONENT(ScriptAnswerBtn)
//
// registers the component as `VANTREL_COMPONENT` does and allows it in bundles. The AR screen's
// and the media's content types, and the family of every media manager, are listed together in
// ar/BundleContentTypes.cpp through `AllowInBundles` and `AllowFamilyInBundles`. All of these run
// from static initialisers.
//
// A template is checked twice before it is handed to anyone:
//   - its data, before any of its objects or components is made (`CheckTemplateData`): every
//     component type is allowed, and every binding targets an object of the template's own tree
//     through a type that is allowed;
//   - the built tree, before it leaves the bundle (`CheckTemplateReferences`): no reference from
//     it, whatever field holds it, points to an object outside the tree.
// Building runs no hook, so nothing of a refused template has run when it is refused.
#pragma once

#include "platform/core/codecs.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/result.hpp"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine {

// Allows these exact types in bundles; their subclasses are not allowed by this.
void AllowInBundles(std::initializer_list<std::string_view> typeNames);
// Allows one exact type; returns true, for a static initialiser.
bool AllowTypeInBundles(std::string_view typeName);
// Allows a type and every type whose base chain reaches it (a content interface whose
// implementations are all content).
void AllowFamilyInBundles(std::string_view baseTypeName);

// Whether a bundle may make a component of this type.
bool AllowedInBundles(const TypeInfo& type);

// Checks a template's data (one object in the scene format) before it is built. The error names
// the object path and what was refused: "Cube/Panel: type 'LoadFile' is not allowed in content
// bundles".
Result<void> CheckTemplateData(const Json& templateRoot);

// Checks that every reference held by the tree's components points into the tree, or into one of
// `templates` (the other templates of the same bundle that the tree names).
Result<void> CheckTemplateReferences(const GameObject& root, const std::vector<const GameObject*>& templates = {});

// Leaves the video players of a built tree with the file name their url ends in (the data check
// made sure it is a plain one), which is all the content manager keeps of it; a player that is
// never pointed at the content's video folder so opens no other path or address either.
void KeepVideoFileNames(GameObject& root);

#define VANTREL_CONTENT_COMPONENT(Type)                                                                      \
    VANTREL_COMPONENT(Type)                                                                                  \
    static const bool VANTREL_CONCAT(bundle_allowed_, __LINE__) = ::engine::AllowTypeInBundles(#Type);

} // namespace engine
