#pragma once

#include "core/base/outcome.h"

#include <QString>
#include <functional>

// The one place where the engines' outcomes become sentences. Each kind has a
// French text with %1, %2… for its data; `translate` gives a text in the
// reader's language from the French one (the window's catalog), or nothing to
// keep the French. The detail follows on its own line.
using TranslateText = std::function<QString(const QString &french)>;
QString outcomeText(const Outcome &outcome, const TranslateText &translate = {});
// The French text of a kind, as the catalog knows it (its key).
QString frenchTemplate(Said::Kind kind);
// The catalog's section for the outcomes.
inline constexpr const char *outcomeCatalogSection = "Outcome";
