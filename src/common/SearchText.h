#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

namespace common {

// A text as searched: letters without their diacritics (the Polish ones included: "ł" as
// "l"), in lower case, so that "cisn" finds "Ciśnienie" and "KOTL" finds "Kotłownia".
QString FoldForSearch(QStringView text);

// Entries, each of a few texts, searched for a typed text: an entry matches when one of its
// texts holds the typed one, case and diacritics aside. The texts are folded once, when
// added; a search folds only what was typed.
class TextSearch {
public:
    void clear() { m_entries.clear(); }
    void reserve(std::size_t entries) { m_entries.reserve(entries); }
    // The next entry: its number is the count of entries before it.
    void add(std::initializer_list<QStringView> texts);
    std::size_t count() const { return m_entries.size(); }
    // The entries that match, in order; none for a text that folds to nothing.
    std::vector<quint32> find(QStringView typed) const;

private:
    // An entry's folded texts, each followed by a separator that no typed text holds, so
    // that a match never runs from one text into the next.
    std::vector<QString> m_entries;
};

} // namespace common
