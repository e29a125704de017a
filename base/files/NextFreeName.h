// Free names of the "%s%d" family, shared by every place that must not overwrite a name already
// taken: imported projects ("Tour", "Tour2" ... "Tour1001"), map titles ("Harbour",
// "Harbour1" ... "Harbour3000") and attached files ("a.txt", "a1.txt" ... "a3000.txt").
#pragma once

#include <functional>
#include <string>
#include <string_view>

// title + ext when exists() says it is free; otherwise title, n and ext ("%s%d%s") for the first
// n of first..last that is free; empty when all of them are taken. exists() decides what
// "taken" means (with or without case).
std::u16string NextFreeName(std::u16string_view title, int first, int last,
                            const std::function<bool(std::u16string_view)>& exists, std::u16string_view ext = {});
