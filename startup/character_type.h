#pragma once
// The character type of the locale the program runs in. Qt reads and
// writes text in its encoding and depends on UTF-8 there: under a locale of
// another encoding (LC_ALL=C, say) it switches the character type to UTF-8
// itself and warns about it in four lines on standard error.

namespace milvane::startup {

// Makes the same switch quietly, before the QCoreApplication is made, in the
// environment Qt reads its locale from: the character type becomes the
// locale's UTF-8 form, or C.UTF-8, and every other category keeps the
// locale the environment names, so the notation of numbers ("system") stays
// as it was. Nothing changes where the encoding is UTF-8 already, where the
// environment names a locale this system does not have, or where it has no
// UTF-8 locale at all (Qt then says so itself). Call first thing in main
// (beforeApplication does, for the programs with windows).
void useUtf8CharacterType();

}  // namespace milvane::startup
