/*
 * Tests for types, their field chains, POI values and the waypoint chains of lines, on an
 * objDBTest project in a scratch folder. Most tests run an operation, count the statements it
 * stepped with stmtRecorder_C, then Reopen and check the result either through the object
 * interface or by raw SQL on the file. Table-driven tests give each case its own type tree so the
 * cases cannot disturb each other. Others cover cascade deletion, id reuse, repeated reads of the
 * unindexed value table, looping chains edited into the file, captions, write-on-change setters
 * and writes that fail.
 */
#include "base/projectdb/kwnObjTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/projectdb/kwnObjLines.h"
#include "base/projectdb/kwnQuery.h"
#include "tests/base/projectdb/kwnObjTestDB.h"

namespace {

// Field-type codes passed to kwnAddTypeField. ChangePoiTypeMatrix relies on Phone having
// fieldTelephone in both A and B, while Email is fieldString in A but fieldText in B.
constexpr uint8_t fieldString = 1;
constexpr uint8_t fieldTelephone = 5;
constexpr uint8_t fieldText = 12;

// Fixture that builds raw POI, line and waypoint records and renders values and field chains as
// strings for comparison.
class kwnObjTypesTest : public objDBTest {
protected:
    // Creates the POI through kwnCreateRec rather than kwnNewPoi, so no map record is needed:
    // fMapID is set to 1 directly and a null type gives fTypeID 0.
    kwnPoiRec_S* Poi(const char16_t* name, kwnTypeRec_S* type) {
        return kwnCreateRec<kwnPoiRec_S>(db(), kwnObjPOI, [&](kwnPoiRec_S* p) {
            p->fName = kwnDBInternText(db(), name);
            p->fTypeID = type ? type->id : 0;
            p->fMapID = 1;
        });
    }
    // Creates a line record directly; parent 0 makes it a top-level line, and a null type gives 0.
    kwnLineRec_S* Line(const char16_t* name, kwnTypeRec_S* type, int32_t parent = 0) {
        return kwnCreateRec<kwnLineRec_S>(db(), kwnObjLine, [&](kwnLineRec_S* l) {
            l->fName = kwnDBInternText(db(), name);
            l->fTypeID = type ? type->id : 0;
            l->fParentID = parent;
        });
    }
    // Waypoints of a line, chained in the order given; the line's fWPID names the first.
    std::vector<kwnWayPntRec_S*> WayPnts(kwnLineRec_S* line, const std::vector<kwnTypeRec_S*>& types) {
        // Every waypoint is created first, because a record's id exists only after kwnCreateRec;
        // the links are filled in the second loop.
        std::vector<kwnWayPntRec_S*> wps;
        for (kwnTypeRec_S* t : types) {
            wps.push_back(kwnCreateRec<kwnWayPntRec_S>(db(), kwnObjWP, [&](kwnWayPntRec_S* w) {
                w->fParentID = line->id;
                w->fTypeID = t ? t->id : 0;
            }));
        }
        // Prev and next are set from neighbours' ids; the ends get 0, e.g. three points with ids
        // 5, 6, 7 give 5 (prev 0, next 6), 6 (5, 7) and 7 (6, 0).
        for (size_t i = 0; i < wps.size(); ++i) {
            wps[i]->fPrevID = i ? wps[i - 1]->id : 0;
            wps[i]->fNextID = i + 1 < wps.size() ? wps[i + 1]->id : 0;
            kwnSaveObj(wps[i]);
        }
        // An empty list leaves the line with fWPID 0; each record is saved so the chain reaches
        // the file.
        line->fWPID = wps.empty() ? 0 : wps.front()->id;
        kwnSaveObj(line);
        return wps;
    }
    // The POI's values as "type.field=value", sorted (row order follows id reuse).
    std::string Values(kwnPoiRec_S* poi) {
        kwnObjList_S list;
        // A null type argument is passed, and the POI alone decides which values are returned.
        kwnGetPoiValues(nullptr, poi, &list);
        // A set sorts the strings, so id reuse cannot change the result; a value whose field
        // definition is gone shows as "?".
        std::set<std::string> sorted;
        for (kwnValueRec_S* v : kwnListRecs<kwnValueRec_S>(list)) {
            kwnFieldDefRec_S* f = kwnGetValueFieldDef(v);
            sorted.insert((f ? u8(kwnGetFieldDefType(f)->fName) + "." + u8(f->fName) : "?") + "=" + u8(v->fValue));
        }
        std::string out;
        for (const std::string& s : sorted) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    // The field chain of a type, forward by fNextID; checks that fPrevID runs it backward.
    std::string Chain(kwnTypeRec_S* type) {
        kwnObjList_S list;
        kwnGetTypeFields(type, &list);
        const std::vector<kwnFieldDefRec_S*> fields = kwnListRecs<kwnFieldDefRec_S>(list);
        for (size_t i = 0; i < fields.size(); ++i) {
            // Each field's fPrevID must name the field before it, 0 for the first, and each must
            // belong to the type; the last one's fNextID must be 0.
            EXPECT_EQ(i ? fields[i - 1]->id : 0, fields[i]->fPrevID) << u8(fields[i]->fName);
            EXPECT_EQ(type->id, fields[i]->fParentID);
        }
        if (!fields.empty()) {
            EXPECT_EQ(0, fields.back()->fNextID);
        }
        return listNames(list);
    }
    // Opens the file on its own connection on each call, so it sees only what was written to disk.
    std::string Live(const std::string& sql) { return rawDB_C(file_).One(sql); }
};

}  // namespace

// Sibling orders: each row moves one of three children of its own parent and gives the
// orders the three then hold, read from the file after the database was opened again.
TEST_F(kwnObjTypesTest, TypeOrderTableSurvivesReopen) {
    // One move case. For example, {1,2,3} with A moved after C ends as {3,1,2}: B and C each move
    // down one place and A takes 3, which is three UPDATEs.
    struct orderCase {
        std::vector<int32_t> start;  // fOrder of the children A, B, C before the move
        int moved;                   // index of the moved child
        int after;                   // index of the sibling it follows; -1: first
        std::vector<int32_t> end;
        int writes;                  // UPDATE statements the move runs
        const char* why;
    };
    // The renumber rows show that orders are rebuilt from 1. In {2,3,4}, moving A after B gives
    // B=1, A=2, C=3, and only B and C change, so two writes.
    const orderCase cases[] = {
        {{1, 2, 3}, 0, 2, {3, 1, 2}, 3, "the first after the third takes the last place"},
        {{1, 2, 3}, 2, -1, {2, 3, 1}, 3, "the last moved first"},
        {{1, 2, 3}, 2, 0, {1, 3, 2}, 2, "the last after the first"},
        {{1, 2, 3}, 1, 0, {1, 2, 3}, 0, "already after it: nothing written"},
        {{1, 2, 3}, 0, -1, {1, 2, 3}, 0, "already first: nothing written"},
        {{2, 3, 4}, 0, 1, {2, 1, 3}, 2, "numbers not from 1 are renumbered"},
        {{2, 3, 4}, 1, -1, {2, 1, 3}, 2, "renumbered when moved first too"},
        {{1, 2, 3}, 0, 0, {1, 2, 3}, 0, "after itself: nothing"},
    };
    // Child ids per case, needed to find the children again after Reopen.
    std::vector<std::vector<int32_t>> ids;
    for (const orderCase& c : cases) {
        // A fresh parent per case keeps each trio's siblings apart from the other cases.
        kwnTypeRec_S* parent = kwnNewType(db(), nullptr, u"P", u"p.png");
        std::vector<kwnTypeRec_S*> kids;
        for (const char16_t* name : {u"A", u"B", u"C"}) kids.push_back(kwnNewType(db(), parent, name, u"i.png"));
        // New children are numbered in creation order, so the third child gets 3 before the case
        // overwrites the orders.
        ASSERT_EQ(3, kids.back()->fOrder) << "the third child gets 3";
        for (int i = 0; i < 3; ++i) {
            kids[i]->fOrder = c.start[i];
            kwnSaveObj(kids[i]);
        }
        // The recorder lives only around the move, so only its own UPDATEs are counted.
        stmtRecorder_C rec;
        kwnMoveType(kids[c.moved], c.after < 0 ? nullptr : kids[c.after]);
        EXPECT_EQ(c.writes, rec.Count("UPDATE TypeD")) << c.why;
        ids.push_back({kids[0]->id, kids[1]->id, kids[2]->id});
    }
    kwnTypeRec_S* other = kwnNewType(db(), nullptr, u"Other", u"o.png");
    kwnTypeRec_S* stranger = kwnNewType(db(), other, u"Stranger", u"s.png");
    {
        stmtRecorder_C rec;
        // The target is a child of another parent, so the move must step no statement at all, not
        // even a read.
        kwnMoveType(Get<kwnTypeRec_S>(kwnObjTypeD, ids[0][0]), stranger);
        EXPECT_EQ(0, rec.Total()) << "a sibling of another parent is refused";
    }
    Reopen();
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].why);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cases[k].end[i], Get<kwnTypeRec_S>(kwnObjTypeD, ids[k][i])->fOrder);
    }
    kwnObjList_S roots;
    kwnGetChildObjs(db(), kwnObjTypeD, &roots, kwnObjTypeD, 0);
    // The first root of the list is the first parent P, created in an empty file.
    EXPECT_EQ(1, static_cast<kwnTypeRec_S*>(roots.GetHead())->fOrder) << "a new root type in an empty file gets 1";
}

// Field chains: each row works on a type of its own with the fields F1, F2, F3 (or only F1),
// and the chain is read after the database was opened again, forward and backward.
TEST_F(kwnObjTypesTest, FieldChainTableSurvivesReopen) {
    enum class op_E { Move, Remove };
    // One chain case. For example, removing F2 from F1,F2,F3 gives three UPDATEs: F1's next, F3's
    // prev and F2's own row. Removing the first field updates the type's fValID in place of a
    // neighbour's next.
    struct chainCase {
        int fields;
        op_E op;
        int field;   // index of the field
        int after;   // for Move: index of the field it follows; -1: first
        const char* chain;
        int writes;  // UPDATE statements on ValD and TypeD, the removed field's own included
        const char* why;
    };
    const chainCase cases[] = {
        {3, op_E::Move, 2, -1, "F3,F1,F2", 4, "the third moved first"},
        {3, op_E::Move, 0, 2, "F2,F3,F1", 4, "the first moved last"},
        {3, op_E::Move, 0, 1, "F2,F1,F3", 4, "the first after the second"},
        {3, op_E::Move, 1, 0, "F1,F2,F3", 0, "already after it: the no-op move writes nothing"},
        {3, op_E::Move, 0, -1, "F1,F2,F3", 0, "already first: nothing"},
        {3, op_E::Remove, 1, 0, "F1,F3", 3, "a middle field"},
        {3, op_E::Remove, 0, 0, "F2,F3", 3, "the first field: the type names the next"},
        {1, op_E::Remove, 0, 0, "", 2, "the only field: the type has none left"},
    };
    std::vector<int32_t> typeIds;
    for (const chainCase& c : cases) {
        kwnTypeRec_S* type = kwnNewType(db(), nullptr, u"T", u"t.png");
        std::vector<kwnFieldDefRec_S*> f;
        for (int i = 0; i < c.fields; ++i) {
            // The names are built as F1, F2, F3 by adding the index to '1'.
            const std::u16string name = u"F" + std::u16string(1, char16_t(u'1' + i));
            f.push_back(kwnAddTypeField(db(), name.c_str(), type, fieldString));
            ASSERT_NE(nullptr, f.back());
        }
        stmtRecorder_C rec;
        if (c.op == op_E::Move) {
            kwnMoveTypeField(f[c.field], c.after < 0 ? nullptr : f[c.after]);
        } else {
            kwnRemoveTypeField(f[c.field]);
        }
        // Field rows are in ValD and the type's pointer to its first field is in TypeD, so both
        // tables' UPDATEs are counted together.
        EXPECT_EQ(c.writes, rec.Count("UPDATE ValD") + rec.Count("UPDATE TypeD")) << c.why;
        typeIds.push_back(type->id);
    }
    Reopen();
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].why);
        kwnTypeRec_S* type = Get<kwnTypeRec_S>(kwnObjTypeD, typeIds[k]);
        EXPECT_EQ(cases[k].chain, Chain(type));
        // When the only field is removed, the type's first-field link fValID must also be 0.
        if (std::string(cases[k].chain).empty()) {
            EXPECT_EQ(0, type->fValID);
        }
    }
    // A field of another type is not a place to move to.
    kwnTypeRec_S* a = Get<kwnTypeRec_S>(kwnObjTypeD, typeIds[0]);
    kwnTypeRec_S* b = Get<kwnTypeRec_S>(kwnObjTypeD, typeIds[1]);
    kwnObjList_S fa, fb;
    kwnGetTypeFields(a, &fa);
    kwnGetTypeFields(b, &fb);
    // Moving type a's first field after type b's first field is refused; both chains must read
    // exactly as they did after their own cases.
    kwnMoveTypeField(static_cast<kwnFieldDefRec_S*>(fa.GetHead()), static_cast<kwnFieldDefRec_S*>(fb.GetHead()));
    EXPECT_EQ("F3,F1,F2", Chain(a));
    EXPECT_EQ("F2,F3,F1", Chain(b));
}

TEST_F(kwnObjTypesTest, ChangePoiTypeMatrix) {
    // Root(Note) -> A(Phone, Email) -> A1(Extra); Root -> B(Email as text, Phone);
    // Other(Phone) is a root of its own.
    kwnTypeRec_S* root = kwnNewType(db(), nullptr, u"Root", u"r.png");
    kwnTypeRec_S* a = kwnNewType(db(), root, u"A", u"a.png");
    kwnTypeRec_S* a1 = kwnNewType(db(), a, u"A1", u"a1.png");
    kwnTypeRec_S* b = kwnNewType(db(), root, u"B", u"b.png");
    kwnTypeRec_S* other = kwnNewType(db(), nullptr, u"Other", u"o.png");
    kwnFieldDefRec_S* note = kwnAddTypeField(db(), u"Note", root, fieldText);
    kwnFieldDefRec_S* phone = kwnAddTypeField(db(), u"Phone", a, fieldTelephone);
    kwnFieldDefRec_S* email = kwnAddTypeField(db(), u"Email", a, fieldString);
    kwnFieldDefRec_S* extra = kwnAddTypeField(db(), u"Extra", a1, fieldString);
    kwnAddTypeField(db(), u"Email", b, fieldText);
    kwnAddTypeField(db(), u"Phone", b, fieldTelephone);
    kwnAddTypeField(db(), u"Phone", other, fieldTelephone);
    ASSERT_TRUE(note && phone && email && extra);

    // One type-change case; values lists the POI's remaining values in Values format.
    struct changeCase {
        kwnTypeRec_S* from;
        kwnTypeRec_S* to;
        const char* values;
        const char* why;
    };
    // A value survives when the new type has a field, itself or inherited, with the same name and
    // code. Thus A to B keeps Phone (fieldTelephone in both), drops Email (fieldString vs
    // fieldText), and keeps Root.Note.
    const changeCase cases[] = {
        {a, a1, "A.Email=e A.Phone=p Root.Note=n", "to a sub-type: every value stays"},
        {a1, a, "A.Email=e A.Phone=p Root.Note=n", "to the parent: the sub-type's own values go"},
        {a1, root, "Root.Note=n", "two levels up"},
        {a, b, "B.Phone=p Root.Note=n", "to a sibling: same name and code follows, name only does not"},
        {a1, b, "B.Phone=p Root.Note=n", "from a sub-type to its parent's sibling"},
        {a, a, "A.Email=e A.Phone=p Root.Note=n", "to the same type: nothing"},
        {a, other, "", "to another tree: every value goes"},
        {a, nullptr, "", "to no type: every value goes"},
    };
    for (const changeCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case uses a new POI carrying Note, Phone and Email; only a POI of A1 also gets
        // Extra.
        kwnPoiRec_S* poi = Poi(u"P", c.from);
        kwnNewValue(db(), poi, note, u"n");
        kwnNewValue(db(), poi, phone, u"p");
        kwnNewValue(db(), poi, email, u"e");
        if (c.from == a1) kwnNewValue(db(), poi, extra, u"x");
        stmtRecorder_C rec;
        kwnChangePoiType(c.to, poi);
        EXPECT_EQ(c.values, Values(poi));
        EXPECT_EQ(c.to ? c.to->id : 0, poi->fTypeID);
        if (c.from == c.to) {
            // Changing to the same type must step no UPDATE or INSERT.
            EXPECT_EQ(0, rec.Count("UPDATE") + rec.Count("INSERT"));
        }
    }
}

TEST_F(kwnObjTypesTest, DeleteTypeLeavesEveryPoiOnALiveTypeAndNoDependents) {
    // Root -> T -> S1 -> S11, T -> S2; fields on Root, T and S1; POIs with values on each.
    kwnTypeRec_S* root = kwnNewType(db(), nullptr, u"Root", u"r.png");
    kwnTypeRec_S* t = kwnNewType(db(), root, u"T", u"t.png");
    kwnTypeRec_S* s1 = kwnNewType(db(), t, u"S1", u"s1.png");
    kwnTypeRec_S* s11 = kwnNewType(db(), s1, u"S11", u"s11.png");
    kwnTypeRec_S* s2 = kwnNewType(db(), t, u"S2", u"s2.png");
    kwnFieldDefRec_S* rootField = kwnAddTypeField(db(), u"Note", root, fieldText);
    kwnFieldDefRec_S* tField = kwnAddTypeField(db(), u"Image", t, 15);
    kwnFieldDefRec_S* s1Field = kwnAddTypeField(db(), u"Depth", s1, fieldString);
    kwnPoiRec_S* onRoot = Poi(u"OnRoot", root);
    kwnNewValue(db(), onRoot, rootField, u"kept");
    // Ids of the POIs on T and below, which must all end on Root.
    std::vector<int32_t> moved;
    for (kwnTypeRec_S* type : {t, s1, s11, s2}) {
        kwnPoiRec_S* poi = Poi(type->fName, type);
        kwnNewValue(db(), poi, rootField, u"root value");
        kwnValueRec_S* image = kwnNewValue(db(), poi, tField, u"pic.jpg");
        EXPECT_TRUE(kwnSetObjAnnotation(image, u"caption"));
        // Only the POIs of S1 and S11 can hold the S1 field's value.
        if (type != t && type != s2) kwnNewValue(db(), poi, s1Field, u"deep");
        moved.push_back(poi->id);
    }
    // A line of T with a sub-line and waypoints; a line of Root whose middle waypoint is of S1.
    kwnLineRec_S* line = Line(u"L", t);
    // The sub-line has type Root but hangs under T's line, so it must go with that line even
    // though its own type survives.
    kwnLineRec_S* subLine = Line(u"Sub", root, 0);
    subLine->fParentID = line->id;
    kwnSaveObj(subLine);
    WayPnts(line, {t, t});
    WayPnts(subLine, {root});
    kwnLineRec_S* keptLine = Line(u"Kept", root);
    // The kept line's middle waypoint is of S1; deleting it must leave two waypoints linked to
    // each other.
    std::vector<kwnWayPntRec_S*> keptWps = WayPnts(keptLine, {root, s1, root});
    const int32_t rootId = root->id, onRootId = onRoot->id, keptLineId = keptLine->id;
    const int32_t firstWpId = keptWps[0]->id, lastWpId = keptWps[2]->id;
    const std::set<int32_t> freed = {t->id, s1->id, s11->id, s2->id};

    kwnDeleteType(t);

    // Run before and after Reopen, so memory and file must agree. The POIs moved to Root lose
    // every value, Root.Note included, which is why only OnRoot's value remains as the one Val
    // row.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int32_t id : moved) {
            kwnPoiRec_S* poi = Get<kwnPoiRec_S>(kwnObjPOI, id);
            EXPECT_EQ(rootId, poi->fTypeID) << u8(poi->fName) << " ends on the nearest surviving ancestor";
            EXPECT_EQ("", Values(poi)) << u8(poi->fName);
        }
        EXPECT_EQ("Root.Note=kept", Values(Get<kwnPoiRec_S>(kwnObjPOI, onRootId)));
        EXPECT_EQ("1", Live("SELECT COUNT(*) FROM TypeD WHERE fZero=0"));
        EXPECT_EQ("1", Live("SELECT COUNT(*) FROM ValD WHERE fZero=0"));
        EXPECT_EQ("1", Live("SELECT COUNT(*) FROM Val WHERE fZero=0"));
        EXPECT_EQ("0", Live("SELECT COUNT(*) FROM PropText WHERE fZero=0")) << "captions go with their values";
        EXPECT_EQ("Kept", Live("SELECT group_concat(fName) FROM Line WHERE fZero=0"));
        EXPECT_EQ("2", Live("SELECT COUNT(*) FROM WP WHERE fZero=0"));
        EXPECT_EQ("0", Live("SELECT COUNT(*) FROM POI WHERE fZero=0 AND fTypeID NOT IN "
                            "(SELECT fID FROM TypeD WHERE fZero=0)"));
        // The kept line's chain closes over the removed waypoint.
        kwnWayPntRec_S* first = Get<kwnWayPntRec_S>(kwnObjWP, firstWpId);
        kwnWayPntRec_S* last = Get<kwnWayPntRec_S>(kwnObjWP, lastWpId);
        EXPECT_EQ(last->id, first->fNextID);
        EXPECT_EQ(first->id, last->fPrevID);
        EXPECT_EQ(first->id, Get<kwnLineRec_S>(kwnObjLine, keptLineId)->fWPID);
    };
    check("in memory");
    Reopen();
    check("after reopening");

    // A freed id is taken again, and its row is rewritten, not added.
    const std::string rows = Live("SELECT COUNT(*) FROM TypeD");
    stmtRecorder_C rec;
    kwnTypeRec_S* again = kwnNewType(db(), Get<kwnTypeRec_S>(kwnObjTypeD, rootId), u"New", u"n.png");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1u, freed.count(again->id));
    EXPECT_EQ(0, rec.Count("INSERT"));
    EXPECT_EQ(rows, Live("SELECT COUNT(*) FROM TypeD"));

    // A root type's POIs end at the root, with type id 0.
    kwnPoiRec_S* lone = Poi(u"Lone", Get<kwnTypeRec_S>(kwnObjTypeD, rootId));
    kwnDeleteType(Get<kwnTypeRec_S>(kwnObjTypeD, rootId));
    EXPECT_EQ(0, lone->fTypeID);
    EXPECT_EQ("0", Live("SELECT COUNT(*) FROM TypeD WHERE fZero=0"));
}

// The tables have no index, so each query of values reads every value row of the project: the
// work on many POIs or many fields reads the table once, not once a POI or a field.
TEST_F(kwnObjTypesTest, ValuesOfManyPoisOrFieldsAreReadWithOneQuery) {
    kwnTypeRec_S* root = kwnNewType(db(), nullptr, u"Root", u"r.png");
    kwnTypeRec_S* t = kwnNewType(db(), root, u"T", u"t.png");
    std::vector<kwnFieldDefRec_S*> fields;
    for (const char16_t* name : {u"F1", u"F2", u"F3"}) fields.push_back(kwnAddTypeField(db(), name, root, fieldString));
    std::vector<int32_t> poiIds;
    for (int i = 0; i < 4; ++i) {
        kwnPoiRec_S* poi = Poi(u"P", t);
        // Values are added in reverse field order, so row order differs from display order.
        for (auto it = fields.rbegin(); it != fields.rend(); ++it) kwnNewValue(db(), poi, *it, u"v");
        poiIds.push_back(poi->id);
    }
    kwnPoiRec_S* first = Get<kwnPoiRec_S>(kwnObjPOI, poiIds[0]);
    {
        // stmtRunCounter_C counts statements run, not rows stepped, which is what shows the value
        // table is read once.
        stmtRunCounter_C rec(db());
        kwnObjList_S list;
        EXPECT_EQ(3, kwnGetPoiValues(root, first, &list));
        std::string order;
        for (kwnValueRec_S* v : kwnListRecs<kwnValueRec_S>(list)) order += u8(kwnGetValueFieldDef(v)->fName);
        EXPECT_EQ("F1F2F3", order) << "field by field in display order, whatever the row order";
        EXPECT_EQ(1, rec.Count("SELECT fID FROM Val WHERE"));
    }
    {
        stmtRunCounter_C rec(db());
        kwnDeleteType(t);
        // Deleting T moves four POIs, yet the value query runs once for all of them.
        EXPECT_EQ(1, rec.Count("SELECT fID FROM Val WHERE")) << "four POIs, one read";
    }
    for (int32_t id : poiIds) {
        // After the delete, every POI sits on Root and has no values.
        EXPECT_EQ(root->id, Get<kwnPoiRec_S>(kwnObjPOI, id)->fTypeID);
        EXPECT_EQ("", Values(Get<kwnPoiRec_S>(kwnObjPOI, id)));
    }
    EXPECT_EQ("0", Live("SELECT COUNT(*) FROM Val WHERE fZero=0"));
}

TEST_F(kwnObjTypesTest, LoopingChainsFromAFileAreWalkedToTheirEnd) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnAddTypeField(db(), u"F1", t, fieldString);
    kwnAddTypeField(db(), u"F2", t, fieldString);
    kwnTypeRec_S* a = kwnNewType(db(), nullptr, u"A", u"a.png");
    kwnTypeRec_S* b = kwnNewType(db(), a, u"B", u"b.png");
    kwnTypeRec_S* self = kwnNewType(db(), nullptr, u"Self", u"s.png");
    kwnPoiRec_S* onA = Poi(u"OnA", a);
    kwnPoiRec_S* onB = Poi(u"OnB", b);
    kwnPoiRec_S* onSelf = Poi(u"OnSelf", self);
    kwnLineRec_S* line = Line(u"L", self);
    const int32_t tId = t->id, aId = a->id, bId = b->id, selfId = self->id, lineId = line->id;
    const int32_t onAId = onA->id, onBId = onB->id, onSelfId = onSelf->id;
    // The database is closed first, so the raw edits below are made on the file with nothing open
    // that could overwrite them.
    kwnCloseDB(db());
    {
        rawDB_C raw(file_);
        // F2 was added right after F1, so fID-1 is F1's id.
        raw.Exec("UPDATE ValD SET fNextID=fID-1 WHERE fName='F2';");  // F1 -> F2 -> F1
        // A's parent becomes B while B's parent is A, a two-type cycle.
        raw.Exec("UPDATE TypeD SET fParentID=" + std::to_string(bId) + " WHERE fID=" + std::to_string(aId));
        raw.Exec("UPDATE TypeD SET fParentID=fID WHERE fName='Self';");
        // Every line is made its own parent.
        raw.Exec("UPDATE Line SET fParentID=fID;");
    }
    Reopen();
    t = Get<kwnTypeRec_S>(kwnObjTypeD, tId);
    {
        kwnObjList_S list;
        kwnGetTypeFields(t, &list);
        // The walk stops when it reaches F1 again, so each field is listed once.
        EXPECT_EQ("F1,F2", listNames(list));
    }
    ASSERT_NE(nullptr, kwnAddTypeField(db(), u"F3", t, fieldString));
    EXPECT_EQ("F1,F2,F3", Chain(t)) << "the new field replaces the link that closed the loop";

    // Each call below must finish despite the cycles: moving A to the first place, deleting A
    // (which takes B), and deleting Self.
    kwnChangePoiType(Get<kwnTypeRec_S>(kwnObjTypeD, selfId), Get<kwnPoiRec_S>(kwnObjPOI, onAId));
    kwnMoveType(Get<kwnTypeRec_S>(kwnObjTypeD, aId), nullptr);
    kwnDeleteType(Get<kwnTypeRec_S>(kwnObjTypeD, aId));
    EXPECT_TRUE(Get<kwnTypeRec_S>(kwnObjTypeD, bId)->deleted);
    EXPECT_EQ(0, Get<kwnPoiRec_S>(kwnObjPOI, onBId)->fTypeID) << "its parent was deleted with it";
    kwnDeleteType(Get<kwnTypeRec_S>(kwnObjTypeD, selfId));
    EXPECT_EQ(0, Get<kwnPoiRec_S>(kwnObjPOI, onSelfId)->fTypeID);
    EXPECT_EQ(0, Get<kwnPoiRec_S>(kwnObjPOI, onAId)->fTypeID);
    // The line of type Self, its own parent, goes when Self is deleted.
    EXPECT_TRUE(Get<kwnLineRec_S>(kwnObjLine, lineId)->deleted);
    EXPECT_EQ("0", Live("SELECT COUNT(*) FROM POI WHERE fZero=0 AND fTypeID<>0"));
}

TEST_F(kwnObjTypesTest, AnnotationsAreWrittenOnceAndLeaveWithTheirValue) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnFieldDefRec_S* image = kwnAddTypeField(db(), u"Image", t, 15);
    kwnPoiRec_S* poi = Poi(u"P", t);
    kwnValueRec_S* value = kwnNewValue(db(), poi, image, u"a.jpg");
    {
        stmtRecorder_C rec;
        // Clearing a caption that does not exist steps no write.
        EXPECT_TRUE(kwnSetObjAnnotation(value, nullptr));
        EXPECT_EQ(0, rec.Count("INSERT") + rec.Count("UPDATE")) << "no caption to delete";
    }
    {
        stmtRecorder_C rec;
        // Setting the same caption twice inserts once and then writes nothing.
        EXPECT_TRUE(kwnSetObjAnnotation(value, u"Harbour at dusk"));
        EXPECT_TRUE(kwnSetObjAnnotation(value, u"Harbour at dusk"));
        EXPECT_EQ(1, rec.Count("INSERT INTO PropText"));
        EXPECT_EQ(0, rec.Count("UPDATE PropText"));
    }
    EXPECT_EQ("Harbour at dusk", u8(kwnGetObjAnnotation(value)));
    // An empty string is kept as a caption; only null removes it.
    EXPECT_TRUE(kwnSetObjAnnotation(value, u""));
    ASSERT_NE(nullptr, kwnGetObjAnnotation(value)) << "an empty caption is a caption";
    EXPECT_EQ("", u8(kwnGetObjAnnotation(value)));
    EXPECT_TRUE(kwnSetObjAnnotation(value, nullptr));
    EXPECT_EQ(nullptr, kwnGetObjAnnotation(value));

    EXPECT_TRUE(kwnSetObjAnnotation(value, u"old caption"));
    const int32_t valueId = value->id;
    // All the POI's values are deleted; the next new value takes the freed id and must not inherit
    // the old caption, in memory or in the file.
    kwnDeletePoiValues(poi, nullptr);
    kwnValueRec_S* reused = kwnNewValue(db(), poi, image, u"b.jpg");
    ASSERT_EQ(valueId, reused->id);
    EXPECT_EQ(nullptr, kwnGetObjAnnotation(reused)) << "a reused value id carries no old caption";
    Reopen();
    EXPECT_EQ(nullptr, kwnGetObjAnnotation(Get<kwnRec_S>(kwnObjVal, valueId)));
}

TEST_F(kwnObjTypesTest, SettersWriteOnlyWhenTheValueChanged) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnFieldDefRec_S* f = kwnAddTypeField(db(), u"F", t, fieldString);
    kwnFieldDefRec_S* g = kwnAddTypeField(db(), u"G", t, fieldString);
    kwnPoiRec_S* poi = Poi(u"P", t);
    kwnValueRec_S* v = kwnNewValue(db(), poi, f, u"x");
    // A separate buffer with equal text shows that the setters compare text, not pointers.
    const std::u16string sameName = u"T";  // another buffer with the same text
    struct setterCase {
        std::function<void()> same;
        std::function<void()> changed;
        const char* what;
    };
    const setterCase cases[] = {
        {[&] { EXPECT_TRUE(kwnSetObjName(t, sameName.c_str())); }, [&] { EXPECT_TRUE(kwnSetObjName(t, u"T2")); }, "name"},
        {[&] { EXPECT_TRUE(kwnSetTypeIcon(t, u"t.png")); }, [&] { EXPECT_TRUE(kwnSetTypeIcon(t, u"u.png")); }, "icon"},
        {[&] { EXPECT_TRUE(kwnSetValueText(v, u"x")); }, [&] { EXPECT_TRUE(kwnSetValueText(v, nullptr)); }, "value text"},
        {[&] { EXPECT_TRUE(kwnSetValueFieldDef(v, f)); }, [&] { EXPECT_TRUE(kwnSetValueFieldDef(v, g)); }, "value's field"},
        {[&] { EXPECT_TRUE(kwnSetObjName(f, u"F")); }, [&] { EXPECT_TRUE(kwnSetObjName(f, u"")); }, "field name"},
    };
    // Each setter given its current value must step no UPDATE; given a new one it must step
    // exactly one.
    for (const setterCase& c : cases) {
        SCOPED_TRACE(c.what);
        stmtRecorder_C same;
        c.same();
        EXPECT_EQ(0, same.Count("UPDATE"));
        stmtRecorder_C changed;
        c.changed();
        EXPECT_EQ(1, changed.Count("UPDATE"));
    }
    const int32_t tId = t->id, fId = f->id;
    Reopen();
    EXPECT_EQ("T2", u8(Get<kwnTypeRec_S>(kwnObjTypeD, tId)->fName));
    // v is the only value, read back by id 1; its text was set to null.
    EXPECT_EQ(nullptr, Get<kwnValueRec_S>(kwnObjVal, 1)->fValue) << "a null text is stored as none";
    EXPECT_EQ("", u8(Get<kwnFieldDefRec_S>(kwnObjValD, fId)->fName));
}

TEST_F(kwnObjTypesTest, FailedFirstWriteGivesNoRecordAndKeepsTheFile) {
    kwnTypeRec_S* keep = kwnNewType(db(), nullptr, u"Keep", u"k.png");
    kwnTypeRec_S* gone = kwnNewType(db(), nullptr, u"Gone", u"g.png");
    const int32_t goneId = gone->id;
    // Deleting Gone frees its id, so the next new type rewrites that row with UPDATE rather than
    // INSERT.
    kwnDeleteType(gone);
    {
        // The fault hook returns true, failing the statement, for every statement starting with
        // "UPDATE TypeD"; the reused row cannot be written, so kwnNewType must give null.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"UPDATE TypeD", 0) == 0; });
        EXPECT_EQ(nullptr, kwnNewType(db(), nullptr, u"Reused", u"r.png")) << "the reused row cannot be written";
    }
    {
        // The field's INSERT fails, so kwnAddTypeField gives null and the type must not be left
        // pointing at it.
        kwnScopedStatementFault_C fail([](std::u16string_view sql) { return sql.rfind(u"INSERT INTO ValD", 0) == 0; });
        EXPECT_EQ(nullptr, kwnAddTypeField(db(), u"F", keep, fieldString));
    }
    EXPECT_EQ(0, keep->fValID) << "nothing points to a field that was never written";
    Reopen();
    kwnTypeRec_S* again = kwnNewType(db(), nullptr, u"Again", u"a.png");
    ASSERT_NE(nullptr, again);
    // The failed write left Gone's id free, so after Reopen it is still the one reused.
    EXPECT_EQ(goneId, again->id);
    kwnFieldDefRec_S* field = kwnAddTypeField(db(), u"F", Get<kwnTypeRec_S>(kwnObjTypeD, 1), fieldString);
    ASSERT_NE(nullptr, field);
    // Type id 1 is Keep; its first field gets id 1 because the failed insert left no row behind.
    EXPECT_EQ(1, field->id);
}

TEST_F(kwnObjTypesTest, WayPointsLeaveTheirLinesChainClosed) {
    kwnTypeRec_S* t = kwnNewType(db(), nullptr, u"T", u"t.png");
    kwnLineRec_S* line = Line(u"L", t);
    std::vector<kwnWayPntRec_S*> wp = WayPnts(line, {t, t, t, t});
    // Removing the first waypoint moves the line's fWPID to the second one, whose fPrevID becomes
    // 0.
    kwnDeleteWayPnt(wp[0]);
    EXPECT_EQ(wp[1]->id, line->fWPID);
    EXPECT_EQ(0, wp[1]->fPrevID);
    // Removing a middle waypoint links its neighbours to each other.
    kwnDeleteWayPnt(wp[2]);
    EXPECT_EQ(wp[3]->id, wp[1]->fNextID);
    EXPECT_EQ(wp[1]->id, wp[3]->fPrevID);
    // Removing the last waypoint leaves the survivor with fNextID 0.
    kwnDeleteWayPnt(wp[3]);
    EXPECT_EQ(0, wp[1]->fNextID);
    const int32_t lineId = line->id, keptId = wp[1]->id;
    Reopen();
    kwnObjList_S left;
    // After Reopen the line has one waypoint, and its fWPID still names it.
    EXPECT_EQ(1, kwnGetLineWayPnts(Get<kwnLineRec_S>(kwnObjLine, lineId), &left));
    EXPECT_EQ(keptId, Get<kwnLineRec_S>(kwnObjLine, lineId)->fWPID);
}
