// The six choices of a Rating or Price Rating cell, best level first ("Excellent" ... "None"),
// each with its level picture, and the conversions between a choice and the stored digit.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/panes/properties/PropValue.h"

std::vector<propChoice_S> ratingChoices(bool price);
// The choice that shows a stored text: 5 - its level (a text that is no level shows "None").
int ratingChoiceOfStored(bool price, const std::u16string& stored);
// The digit a choice stores: "5" for the first ... "0" for "None".
std::u16string ratingStoredOfChoice(int choice);
