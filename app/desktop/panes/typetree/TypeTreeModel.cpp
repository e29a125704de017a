/*
 * Keeps the project's POI types as a forest of numbered nodes read from the database, and builds
 * the selected type's page in the Properties pane from three row classes. Each edit command writes
 * the database first, then changes the nodes and calls changed so the window follows. Node numbers
 * are indexes into nodes_, and roots_ and each node's children hold the sibling order. names_
 * holds every real type's name for the uniqueness check, and fixed_ holds the page items the field
 * commands must leave alone. ShowProperties rebuilds the page after each change.
 */
#include "app/desktop/panes/typetree/TypeTreeModel.h"

#include <algorithm>

#include "app/common/logic/FieldValueText.h"
#include "app/common/logic/poipage/POIFieldTypes.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnDB.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

// Type chains come from the file: deeper than this is a loop or garbage.
constexpr int maxDepth = 256;


// Null both when there is no project and when its database is closed, so callers test one pointer
// for both cases.
kwnDB_S* openDb(kwnPrjDB_S* prj) { return prj && kwnIsOpen(prj->db.get()) ? prj->db.get() : nullptr; }

// ---- the rows of a type's page

class typeName_C : public propValue_V {
public:
    typeName_C(typeTreeModel_C& tree, kwnTypeRec_S* type)
        : propValue_V(u"Name", u"Specifies the name of POI type.", cellText), tree_(tree), type_(type) {}
    std::u16string Text() const override { return vuTextOf(type_->fName); }
    // Only a changed text reaches RenameType, so entering the current name stores nothing; the row
    // answers afterShow whether or not the rename went through.
    propAfter_E Apply(const propInput_S& in, propEnv_V&) override {
        if (in.text != Text()) tree_.RenameType(type_, in.text);
        return afterShow;
    }

private:
    typeTreeModel_C& tree_;
    kwnTypeRec_S* type_;
};

// The type's icon first, then every other icon of the project.
class typeIcon_C : public propValue_V {
public:
    typeIcon_C(typeTreeModel_C& tree, kwnTypeRec_S* type)
        : propValue_V(u"Icon", u"Specifies the icon of POI type.", cellChoice), tree_(tree), type_(type) {
        fill();
    }
    std::span<const propChoice_S> Choices() const override { return choices_; }
    // fill runs at construction and after every Apply, so the type's current icon is always
    // choices_[0], which is why 0 is answered here.
    int Choice() const override { return 0; }
    std::u16string Text() const override { return choices_.front().label; }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // An index outside the list leaves the type as it was.
        if (in.choice < 0 || in.choice >= static_cast<int>(choices_.size())) return afterShow;
        const std::u16string icon = choices_[static_cast<size_t>(in.choice)].label;
        if (!icon.empty() && tree_.SetTypeIcon(type_, icon)) {
            // A stored icon is announced to every view of the document with hint 0, besides the
            // node picture that SetTypeIcon already updated.
            if (PrjDocument_V* doc = env.GetDocument()) doc->UpdateAllViews(0);
        }
        // Refilled so the newly stored icon moves to the front of the list.
        fill();
        return afterShow;
    }

private:
    void fill() {
        const std::u16string own = vuTextOf(type_->fIcon);
        // Entry 0 is the own icon, even when it is empty; the project's names follow without it,
        // e.g. own "shop" with project icons shop, fuel and park gives shop, fuel, park.
        choices_.assign(1, propChoice_S{own, own, 0, true});
        for (const std::u16string& name : tree_.Env().GetProjectIconNames()) {
            if (name != own) choices_.push_back({name, name, 0, true});
        }
    }
    typeTreeModel_C& tree_;
    kwnTypeRec_S* type_;
    std::vector<propChoice_S> choices_;
};

// A field definition: its field type, from the field-type table.
class typeField_C : public propValue_V {
public:
    typeField_C(kwnFieldDefRec_S* field, bool readOnly)
        : propValue_V(vuTextOf(field->fName), u"Specifies the field of POI type.", cellChoice, readOnly), field_(field) {
        // One choice per entry of the field-type table; its data holds the code that fObjType is
        // compared with.
        for (const POIFieldType_S& t : g_GetPOIFieldTypes()) choices_.push_back({std::u16string(POIFieldTypeName(t.code)), u"", t.code});
    }
    kwnFieldDefRec_S* Field() const { return field_; }
    std::span<const propChoice_S> Choices() const override { return choices_; }
    int Choice() const override {
        // This is the index of the choice whose code equals the stored fObjType; an unknown code
        // shows as the first entry.
        for (size_t i = 0; i < choices_.size(); ++i) {
            if (choices_[i].data == field_->fObjType) return static_cast<int>(i);
        }
        return 0;
    }
    std::u16string Text() const override { return choices_[static_cast<size_t>(Choice())].label; }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        if (in.choice < 0 || in.choice >= static_cast<int>(choices_.size())) return afterShow;
        const int code = choices_[static_cast<size_t>(in.choice)].data;
        // Values keep their texts; they are shown by the rules of the new code.
        if (kwnLiveRecDB(field_) && code != field_->fObjType) {
            // Only a live record with a new code is written; on a failed save the old code is put
            // back, so memory matches the database.
            const uint8_t old = field_->fObjType;
            field_->fObjType = static_cast<uint8_t>(code);
            if (!kwnSaveObj(field_)) {
                field_->fObjType = old;
                propShowStoreError(env, field_, u"The field type could not be stored.");
                return afterShow;
            }
        }
        // The store is marked modified for every in-range choice, including one equal to the
        // current code.
        propMarkModified(env);
        return afterNothing;
    }

private:
    kwnFieldDefRec_S* field_;
    std::vector<propChoice_S> choices_;
};

}  // namespace

typeTreeModel_C::~typeTreeModel_C() {
    // Pairs with SetOwner and SetCmdTarget in ShowProperties.
    if (propPane_C* pane = env_.GetPropertyPane()) pane->Release(this, this);
}

void typeTreeModel_C::Empty() {
    nodes_.clear();
    roots_.clear();
    names_.clear();
    fixed_.clear();
    selected_ = -1;
    if (propPane_C* pane = env_.GetPropertyPane()) pane->Release(this, this);
    // Unlike FillTree this never reads the database and also drops fixed_; changed(-1) makes the
    // window rebuild with no items.
    changed(-1);
}

bool typeTreeModel_C::HasProject() const { return openDb(env_.GetPrjDB()) != nullptr; }

// Appends a node and links it under parent or among the roots; its id is its index, e.g. the
// fourth node pushed gets 3. A null type becomes the "Generic Type" node with no icon, and its
// text stays out of names_, so it blocks no rename.
int typeTreeModel_C::addNode(kwnTypeRec_S* type, int parent) {
    typeNode_S n;
    n.type = type;
    n.text = type ? vuTextOf(type->fName) : std::u16string(typeGenericName);
    n.icon = type ? vuTextOf(type->fIcon) : std::u16string();
    n.parent = parent;
    nodes_.push_back(std::move(n));
    const int id = NodeCount() - 1;
    (parent < 0 ? roots_ : nodes_[static_cast<size_t>(parent)].children).push_back(id);
    if (type) names_.insert(nodes_.back().text);
    return id;
}

void typeTreeModel_C::addSubtree(kwnTypeRec_S* type, int parent, std::u16string_view select, int& match, int depth) {
    const int node = addNode(type, parent);
    // Each hit overwrites match, so the last node with the wanted name in depth-first order wins.
    if (nodes_[static_cast<size_t>(node)].text == select) match = node;
    // At maxDepth the node is still added, but its children are not read.
    if (depth >= maxDepth) return;
    kwnObjList_S children;
    kwnGetChildTypes(type, &children);
    for (kwnTypeRec_S* child : kwnListRecs<kwnTypeRec_S>(children)) {
        // A type listed twice (a loop in the file) is shown once.
        if (FindNode(child) < 0) addSubtree(child, node, select, match, depth + 1);
    }
}

void typeTreeModel_C::FillTree(std::u16string_view select) {
    nodes_.clear();
    roots_.clear();
    names_.clear();
    // The selection is reset before reading, so without an open database the tree ends empty with
    // nothing selected.
    selected_ = -1;
    if (kwnDB_S* db = openDb(env_.GetPrjDB())) {
        kwnObjList_S top;
        kwnGetChildObjs(db, kwnObjTypeD, &top, kwnObjTypeD, 0);
        int match = -1;
        for (kwnTypeRec_S* type : kwnListRecs<kwnTypeRec_S>(top)) {
            // A type already reached as another type's child is not added again at top level.
            if (FindNode(type) < 0) addSubtree(type, -1, select, match, 0);
        }
        // With no name match the first root is selected, e.g. asking for "Fuel" when no type has
        // that name.
        selected_ = match >= 0 ? match : (roots_.empty() ? -1 : roots_.front());
    }
    changed(-1);
    if (selected_ >= 0) ShowProperties();
}

void typeTreeModel_C::Init(std::u16string_view select) {
    // fixed_ is cleared here, because FillTree leaves it alone; when the fill produces nodes, Init
    // does nothing more.
    fixed_.clear();
    FillTree(select);
    if (!nodes_.empty()) return;
    // An empty tree gets one root: a new database type when the database is open, otherwise a node
    // with no record. The record-less node is also used when creation fails, after its error is
    // shown.
    kwnTypeRec_S* generic = nullptr;
    if (kwnDB_S* db = openDb(env_.GetPrjDB())) {
        generic = kwnNewType(db, nullptr, typeGenericName, typeGenericName);
        if (!generic) propShowStoreError(env_, nullptr, db->lastError);
    }
    // selected_ is set directly, because this node did not exist yet during FillTree.
    selected_ = addNode(generic, -1);
    changed(-1);
    ShowProperties();
}

void typeTreeModel_C::Select(int node) {
    // Out-of-range numbers are ignored, and the selection and page stay as they were.
    if (node < 0 || node >= NodeCount()) return;
    selected_ = node;
    ShowProperties();
}

kwnTypeRec_S* typeTreeModel_C::GetSelectedType() const { return selected_ >= 0 ? Node(selected_).type : nullptr; }

int typeTreeModel_C::FindNode(const kwnTypeRec_S* type) const {
    for (int i = 0; i < NodeCount(); ++i) {
        // Linear scan; a null type never matches, so it always gets -1.
        if (type && nodes_[static_cast<size_t>(i)].type == type) return i;
    }
    return -1;
}

std::vector<int>& typeTreeModel_C::siblingsOf(int node) {
    const int parent = Node(node).parent;
    // Returns the live vector, so callers that erase or swap change the tree's order in place.
    return parent < 0 ? roots_ : nodes_[static_cast<size_t>(parent)].children;
}

int typeTreeModel_C::indexAmongSiblings(int node) {
    const std::vector<int>& s = siblingsOf(node);
    return static_cast<int>(std::find(s.begin(), s.end(), node) - s.begin());
}

// No selection (-1) counts as guarded, so every command built on this check is off when nothing is
// selected.
bool typeTreeModel_C::isRootGuarded(int node) const { return node < 0 || (!roots_.empty() && roots_.front() == node); }

bool typeTreeModel_C::CanRemoveType() const { return HasProject() && !isRootGuarded(selected_) && GetSelectedType(); }

bool typeTreeModel_C::CanMoveUp() const {
    if (!HasProject() || isRootGuarded(selected_) || !GetSelectedType()) return false;
    // The const_cast is needed only because siblingsOf returns a mutable reference; nothing is
    // changed here.
    return const_cast<typeTreeModel_C*>(this)->indexAmongSiblings(selected_) > 0;
}

bool typeTreeModel_C::CanMoveDown() const {
    if (!HasProject() || isRootGuarded(selected_) || !GetSelectedType()) return false;
    auto* self = const_cast<typeTreeModel_C*>(this);
    // True when a sibling follows, e.g. index 1 of three siblings gives 1 + 1 < 3.
    return self->indexAmongSiblings(selected_) + 1 < static_cast<int>(self->siblingsOf(selected_).size());
}

int typeTreeModel_C::AddType() {
    kwnDB_S* db = openDb(env_.GetPrjDB());
    if (!db) return -1;
    kwnTypeRec_S* parent = GetSelectedType();
    // A new type takes its parent's icon; with no selected type it becomes top-level with
    // typeGenericName as its icon text.
    const std::u16string icon = parent ? vuTextOf(parent->fIcon) : std::u16string(typeGenericName);
    kwnTypeRec_S* type = kwnNewType(db, parent, typeNewName, icon.c_str());
    if (!type) {
        propShowStoreError(env_, nullptr, db->lastError);
        return -1;
    }
    // With no parent type the new node joins roots_.
    const int node = addNode(type, parent ? selected_ : -1);
    selected_ = node;
    changed(-1);
    propMarkModified(env_);
    ShowProperties();
    return node;
}

bool typeTreeModel_C::RemoveType() {
    if (!CanRemoveType()) return false;
    const int node = selected_;
    kwnTypeRec_S* type = Node(node).type;
    if (!kwnDeleteType(type)) {
        propShowStoreError(env_, type, u"The type could not be deleted.");
        return false;
    }
    // The removed node's name leaves names_, so it can be used again.
    names_.erase(Node(node).text);
    std::vector<int>& s = siblingsOf(node);
    // Unlinking from the siblings takes the whole subtree out of any walk over roots_ and
    // children.
    s.erase(std::find(s.begin(), s.end(), node));
    // The node and its sub-nodes stay in the list, out of the tree, with no record.
    std::vector<int> todo{node};
    // Clearing type over the subtree makes FindNode, CanBeginLabelEdit and GetSelectedType treat
    // these nodes as gone, while node numbers held by the window stay valid.
    while (!todo.empty()) {
        typeNode_S& n = nodes_[static_cast<size_t>(todo.back())];
        todo.pop_back();
        n.type = nullptr;
        todo.insert(todo.end(), n.children.begin(), n.children.end());
    }
    const int parent = Node(node).parent;
    // Removing a top-level type selects the first root, which cannot itself be removed because it
    // is guarded.
    selected_ = parent >= 0 ? parent : roots_.front();
    changed(-1);
    propMarkModified(env_);
    ShowProperties();
    return true;
}

bool typeTreeModel_C::MoveUp() {
    if (!CanMoveUp()) return false;
    std::vector<int>& s = siblingsOf(selected_);
    const int at = indexAmongSiblings(selected_);
    // The type is given the sibling two places up, or none at index 1; e.g. siblings [A,B,C] with
    // C selected pass A, and the swap below gives [A,C,B].
    kwnTypeRec_S* after = at >= 2 ? Node(s[static_cast<size_t>(at - 2)]).type : nullptr;
    if (!kwnMoveType(GetSelectedType(), after)) {
        propShowStoreError(env_, GetSelectedType(), u"The type could not be moved.");
        return false;
    }
    // The local order is swapped only after the database move succeeded.
    std::swap(s[static_cast<size_t>(at)], s[static_cast<size_t>(at - 1)]);
    changed(-1);
    propMarkModified(env_);
    ShowProperties();
    return true;
}

bool typeTreeModel_C::MoveDown() {
    if (!CanMoveDown()) return false;
    std::vector<int>& s = siblingsOf(selected_);
    const int at = indexAmongSiblings(selected_);
    // The next sibling is passed: for [A,B,C] with A selected, B is passed and the swap gives
    // [B,A,C].
    if (!kwnMoveType(GetSelectedType(), Node(s[static_cast<size_t>(at + 1)]).type)) {
        propShowStoreError(env_, GetSelectedType(), u"The type could not be moved.");
        return false;
    }
    std::swap(s[static_cast<size_t>(at)], s[static_cast<size_t>(at + 1)]);
    changed(-1);
    propMarkModified(env_);
    ShowProperties();
    return true;
}

// Nodes without a record, such as the generic node or a removed subtree, cannot be edited.
bool typeTreeModel_C::CanBeginLabelEdit(int node) const { return node >= 0 && node < NodeCount() && Node(node).type; }

bool typeTreeModel_C::isValidName(int node, std::u16string_view text) const {
    // Empty text and the placeholder name are always refused. A node's own name passes, e.g.
    // renaming "Shop" to "Shop"; a name held by another type, e.g. "Fuel", fails.
    if (text.empty() || text == typeNewName) return false;
    return text == Node(node).text || names_.count(std::u16string(text)) == 0;
}

bool typeTreeModel_C::rename(int node, std::u16string_view text) {
    typeNode_S& n = nodes_[static_cast<size_t>(node)];
    // The database is written first; if that fails, names_ and the node stay as they were.
    if (!propStoreText(env_, n.type, n.type->fName, text)) return false;
    names_.erase(n.text);
    n.text = text;
    names_.insert(n.text);
    propMarkModified(env_);
    // changed(node) refreshes just this item's text and icon instead of rebuilding the whole tree.
    changed(node);
    return true;
}

typeTreeModel_C::labelEdit_E typeTreeModel_C::EndLabelEdit(int node, std::u16string_view text) {
    if (!CanBeginLabelEdit(node)) return labelRefused;
    if (!isValidName(node, text)) {
        if (PrjPrompts_V* p = env_.GetPrompts()) p->ShowMessage(typeBadNameText);
        return labelRefused;
    }
    if (!rename(node, text)) return labelRefused;
    // On acceptance the page is rebuilt, so the Name row shows the new text.
    ShowProperties();
    return labelAccepted;
}

bool typeTreeModel_C::RenameType(kwnTypeRec_S* type, std::u16string_view text) {
    const int node = FindNode(type);
    if (node < 0) return false;
    if (!isValidName(node, text)) {
        if (PrjPrompts_V* p = env_.GetPrompts()) p->ShowMessage(typeBadNameText);
        return false;
    }
    // The same name counts as success without any store.
    return text == Node(node).text || rename(node, text);
}

bool typeTreeModel_C::SetTypeIcon(kwnTypeRec_S* type, std::u16string_view icon) {
    // A null type or a failed store changes nothing. A stored icon updates the node only when the
    // type is in the tree.
    if (!type || !propStoreText(env_, type, type->fIcon, icon)) return false;
    propMarkModified(env_);
    const int node = FindNode(type);
    if (node >= 0) {
        nodes_[static_cast<size_t>(node)].icon = icon;
        changed(node);
    }
    return true;
}

bool typeTreeModel_C::ShowProperties() {
    propPane_C* pane = env_.GetPropertyPane();
    kwnTypeRec_S* type = GetSelectedType();
    // Answers false without touching the pane when the page is disabled, there is no pane, or no
    // real type is selected.
    if (!propertiesEnabled_ || !pane || !type) return false;
    propStore_C& store = pane->Store();
    store.Clear();
    // fixed_ is rebuilt together with the page, because its item numbers belong to the store being
    // filled.
    fixed_.clear();
    store.SetName(u"POI Type Properties");
    store.SetOwner(this);
    const int basic = store.AddCategory(0, u"Type", u"Basic POI type properties.");
    fixed_.insert(basic);
    fixed_.insert(store.AddValue(basic, std::make_unique<typeName_C>(*this, type)));
    fixed_.insert(store.AddValue(basic, std::make_unique<typeIcon_C>(*this, type)));
    // The chain, root first.
    std::vector<kwnTypeRec_S*> chain{type};
    kwnVisited_C seen;
    seen.Visit(type->id);
    // Ancestors are put in front one by one. The walk ends at a missing parent, when Visit returns
    // false for an id, or at maxDepth entries; e.g. C under B under A gives [A,B,C].
    for (kwnTypeRec_S* up = kwnGetParentType(type); up && seen.Visit(up->id) && chain.size() < maxDepth;
         up = kwnGetParentType(up))
        chain.insert(chain.begin(), up);
    // Each category of the chain nests under the previous one, starting at the store's top level,
    // 0.
    int parent = 0;
    for (kwnTypeRec_S* t : chain) {
        const bool own = t == type;
        const int category = store.AddCategory(parent, vuTextOf(t->fName), u"Type field definition.");
        fixed_.insert(category);
        kwnObjList_S fields;
        kwnGetTypeFields(t, &fields);
        for (kwnFieldDefRec_S* f : kwnListRecs<kwnFieldDefRec_S>(fields)) {
            // Inherited fields are built read-only and marked fixed; own fields are left free for
            // the field commands.
            const int item = store.AddValue(category, std::make_unique<typeField_C>(f, !own));
            if (!own) fixed_.insert(item);
        }
        parent = category;
    }
    // The store is loaded into the pane, then the model becomes the grid's command target.
    pane->Load();
    pane->SetCmdTarget(true, this);
    return true;
}

// Null for an item that is not a field row (a category, Name or Icon) or that is absent from the
// shown page.
kwnFieldDefRec_S* typeTreeModel_C::fieldOf(int item) const {
    propPane_C* pane = env_.GetPropertyPane();
    const propItem_S* it = pane ? pane->Shown().Item(item) : nullptr;
    auto* field = it ? dynamic_cast<typeField_C*>(it->value.get()) : nullptr;
    return field ? field->Field() : nullptr;
}

// The item step places before (negative) or after (positive) item among its siblings; 0 none.
int typeTreeModel_C::previousSibling(int item, int step) const {
    propPane_C* pane = env_.GetPropertyPane();
    const propItem_S* it = pane ? pane->Shown().Item(item) : nullptr;
    if (!it) return 0;
    const std::vector<int> s = pane->Shown().Children(it->parent);
    const auto at = std::find(s.begin(), s.end(), item) - s.begin();
    const auto want = at + step;
    // E.g. with siblings [5,7,9], item 7 with step -1 gives 5 and with step -2 gives 0; item 9
    // with step 1 gives 0.
    return want >= 0 && want < static_cast<long>(s.size()) ? s[static_cast<size_t>(want)] : 0;
}

bool typeTreeModel_C::IsFieldCommandEnabled(int id, int item) {
    // Only an unfixed field row, that is one of the selected type's own fields, can be removed or
    // moved.
    const bool own = item > 0 && !IsFixedItem(item) && fieldOf(item);
    switch (id) {
        // Adding needs only a selected type, not a focused row.
        case propCmdAddTypeField: return GetSelectedType() != nullptr;
        case propCmdRemoveTypeField: return own;
        case propCmdMoveFieldUp: {
            const int prev = previousSibling(item, -1);
            // Moving also needs a neighbour in that direction that is not fixed.
            return own && prev && !IsFixedItem(prev);
        }
        case propCmdMoveFieldDown: {
            const int next = previousSibling(item, 1);
            return own && next && !IsFixedItem(next);
        }
        default: return false;
    }
}

void typeTreeModel_C::DoFieldCommand(int id, int item) {
    // Checked again here, so a disabled command does nothing.
    if (!IsFieldCommandEnabled(id, item)) return;
    kwnTypeRec_S* type = GetSelectedType();
    kwnFieldDefRec_S* field = fieldOf(item);
    bool ok = true;
    switch (id) {
        case propCmdAddTypeField: {
            std::u16string name;
            int code = poiFieldString;
            // The dialog starts with poiFieldString as the code; Cancel leaves everything
            // unchanged.
            if (!env_.RunAddTypeFieldDialog(type, name, code)) return;
            kwnDB_S* db = openDb(env_.GetPrjDB());
            ok = db && kwnAddTypeField(db, name.c_str(), type, static_cast<uint8_t>(code));
            // A closed database and a failed add both report kwnNotOpenText.
            if (!ok) propShowStoreError(env_, type, kwnNotOpenText);
            break;
        }
        case propCmdRemoveTypeField:
            ok = kwnRemoveTypeField(field);
            if (!ok) propShowStoreError(env_, field, u"The field could not be removed.");
            break;
        case propCmdMoveFieldUp: {
            const int before = previousSibling(item, -2);
            // The field is given the field two rows up, or none when it becomes first; e.g. moving
            // row 9 among rows [5,7,9] passes row 5's field.
            ok = kwnMoveTypeField(field, before ? fieldOf(before) : nullptr);
            if (!ok) propShowStoreError(env_, field, u"The field could not be moved.");
            break;
        }
        case propCmdMoveFieldDown:
            // The next row's field is passed, the same way MoveDown passes the next type.
            ok = kwnMoveTypeField(field, fieldOf(previousSibling(item, 1)));
            if (!ok) propShowStoreError(env_, field, u"The field could not be moved.");
            break;
        default: return;
    }
    if (!ok) return;
    propMarkModified(env_);
    // The page is rebuilt, so the item numbers passed in no longer apply.
    ShowProperties();
}
