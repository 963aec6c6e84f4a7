// A registration whose data name is the member's own name writes the name once:
//
//   t.Field(VANTREL_MEMBER(SceneManager, nextScene)).Op(VANTREL_MEMBER(SceneManager, GotoScene));
//
// is `t.Field("nextScene", &SceneManager::nextScene).Op("GotoScene", &SceneManager::GotoScene)`, so a
// misspelt name cannot silently change the data format: the compiler checks the member. It serves
// fields, operations and properties of the registry, record fields and JSON schema fields alike.
// Where the data name differs from the member (or is a C++ keyword, as an operation named "delete"),
// the explicit form stays.
#pragma once

#define VANTREL_MEMBER(Type, member) #member, &Type::member
