#include "common/SearchText.h"

namespace common {

namespace {

// Between the texts of an entry: a control character, which folding removes from what is typed.
constexpr QChar Separator = QChar(0x1F);

// The letters that carry their mark in their shape and so keep it through a decomposition.
QChar WithoutStroke(QChar letter)
{
    switch (letter.unicode()) {
    case 0x0141: // Ł
    case 0x0142: // ł
        return QLatin1Char('l');
    case 0x0110: // Đ
    case 0x0111: // đ
        return QLatin1Char('d');
    case 0x00D8: // Ø
    case 0x00F8: // ø
        return QLatin1Char('o');
    default:
        return letter;
    }
}

void AppendFolded(QString& out, QStringView text)
{
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing || category == QChar::Other_Control)
            continue;
        out.append(WithoutStroke(c).toCaseFolded());
    }
}

} // namespace

QString FoldForSearch(QStringView text)
{
    QString folded;
    folded.reserve(text.size());
    AppendFolded(folded, text);
    return folded;
}

void TextSearch::add(std::initializer_list<QStringView> texts)
{
    QString entry;
    for (const QStringView text : texts) {
        AppendFolded(entry, text);
        entry.append(Separator);
    }
    m_entries.push_back(std::move(entry));
}

std::vector<quint32> TextSearch::find(QStringView typed) const
{
    std::vector<quint32> found;
    const QString needle = FoldForSearch(typed);
    if (needle.isEmpty())
        return found;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].contains(needle))
            found.push_back(quint32(i));
    }
    return found;
}

} // namespace common
