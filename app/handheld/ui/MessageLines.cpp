/*
 * Wraps message text to a pixel width using a caller-supplied measure function, then can cut it to
 * a line count. Each hard line is wrapped on its own by breakLine. It packs blank-separated words
 * greedily and splits any word wider than the limit with fittingHead. HhScreenPrompts_C applies
 * this to every question before passing it on.
 */
#include "app/handheld/ui/MessageLines.h"

namespace {

// The longest head of word that fits (at least one character), cut after a "/" when one lies
// inside it.
size_t fittingHead(std::u16string_view word, int maxWidthPx, const std::function<int(std::u16string_view)>& measure) {
    size_t fit = 1;
    while (fit < word.size() && measure(word.substr(0, fit + 1)) <= maxWidthPx) ++fit;
    if (fit == word.size()) return fit;
    const size_t slash = word.substr(0, fit).rfind(u'/');
    // A slash at index 0 is ignored, so a word like "/usr..." is never cut to a lone "/".
    return slash != std::u16string_view::npos && slash > 0 ? slash + 1 : fit;
}

void breakLine(std::u16string_view line, int maxWidthPx, const std::function<int(std::u16string_view)>& measure,
               std::u16string& out) {
    std::u16string current;
    auto flush = [&out, &current] {
        if (!out.empty()) out += u'\n';
        out += current;
        current.clear();
    };
    size_t at = 0;
    // The <= also visits the empty piece after a trailing blank. Empty words from repeated blanks
    // are skipped, which drops them.
    while (at <= line.size()) {
        size_t end = line.find(u' ', at);
        if (end == std::u16string_view::npos) end = line.size();
        std::u16string_view word = line.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        const std::u16string joined = current.empty() ? std::u16string(word) : current + u' ' + std::u16string(word);
        if (measure(joined) <= maxWidthPx) {
            current = joined;
            continue;
        }
        if (!current.empty()) flush();
        while (measure(word) > maxWidthPx) {
            const size_t head = fittingHead(word, maxWidthPx, measure);
            current = word.substr(0, head);
            flush();
            word.remove_prefix(head);
        }
        current = word;
    }
    // An empty or all-blank line still produces one empty line, so the text keeps its count of
    // hard lines.
    if (!current.empty() || out.empty()) flush();
}

}  // namespace

std::u16string HhBreakMessageLines(std::u16string_view text, int maxWidthPx,
                                   const std::function<int(std::u16string_view)>& measure, int maxLines) {
    std::u16string out;
    size_t at = 0;
    bool first = true;
    while (at <= text.size()) {
        size_t end = text.find(u'\n', at);
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string lines;
        breakLine(text.substr(at, end - at), maxWidthPx, measure, lines);
        if (!first) out += u'\n';
        out += lines;
        first = false;
        at = end + 1;
    }
    if (maxLines > 0) {
        // The start of line maxLines + 1, if the text has one.
        size_t next = 0;
        for (int line = 0; line < maxLines && next != std::u16string::npos; ++line) {
            const size_t br = out.find(u'\n', next);
            next = br == std::u16string::npos ? br : br + 1;
        }
        if (next != std::u16string::npos) {
            // Too long: the first maxLines - 1 lines, then "...".
            size_t keep = 0;
            // Example: with maxLines 3, a text of five lines keeps two lines, and "..." becomes
            // the third.
            for (int line = 1; line < maxLines; ++line) keep = out.find(u'\n', keep) + 1;
            out.resize(keep);
            out += u"...";
        }
    }
    return out;
}

PrjPrompts_V::answer_E HhScreenPrompts_C::Ask(const question_S& question) {
    const std::u16string lines = HhBreakMessageLines(question.text, maxWidthPx_, measure_, maxLines_);
    question_S broken = question;
    broken.text = lines;
    return next_.Ask(broken);
}
