#pragma once

#include <QString>

// The files that offer Brimvel and its command line to the desktop, made from the action table,
// the options of the command line and the word table, so a menu on the desktop says what the
// toolbar says, in every language of the word table.

// The desktop entry: name, description and search words in every language, and one action per
// command-line option, named with its toolbar word.
QString bureaubladItem();
// The AppStream data: `sjabloon` with its summary and first paragraph in every language, at the
// lines "<!-- vertaald: summary -->" and "<!-- vertaald: p -->".
QString appstreamData(const QString& sjabloon);
