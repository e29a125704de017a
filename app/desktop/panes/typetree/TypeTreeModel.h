// The POI type tree without its window: the project's types as a forest in the database's
// sibling order, the selection, the names in use, the commands of the POI Type pane (add,
// remove, move up and down, rename by label edit), and the type's page in the Properties pane
// with the four field commands of the grid's toolbar. The POI Type pane, Add POI and Change POI
// Type each own one; the window mirrors the nodes and tells the model what the user did.
//
// Rules:
//   1. Types are selected by name, so a type's name must be unique in the tree: a rename (label
//      edit or the page's Name) is refused when the name is empty, is "<New Type>", or is taken
//      by another type. Renaming a type to its own name is accepted.
//   2. The first top-level type is the root of the tree: it is neither removed nor moved.
//   3. A type moves among its siblings only, with its sub-types.
//   4. The page shows the inherited fields (those of every ancestor, root first) read-only and
//      the type's own fields editable; only own fields are removed or moved.
//   5. A model that goes away empties the Properties pane when its page is shown there and
//      stops being the grid's command target.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/desktop/panes/properties/PropStore.h"

struct kwnPrjDB_S;
struct kwnTypeRec_S;
struct kwnFieldDefRec_S;

inline constexpr char16_t typeGenericName[] = u"Generic Type";
inline constexpr char16_t typeNewName[] = u"<New Type>";
inline constexpr char16_t typeBadNameText[] = u"Name exists or is invaild. Please give another new name.";

// What the type tree needs of the program, besides what the page's rows need.
class typeTreeEnv_V : public propEnv_V {
public:
    // The Properties pane; none when there is no pane (its page is then not shown).
    virtual propPane_C* GetPropertyPane() { return nullptr; }
    virtual void ShowPropertyPane() {}
    // Add New Type Field for the type: the field's name and code on OK.
    virtual bool RunAddTypeFieldDialog(kwnTypeRec_S* /*type*/, std::u16string& /*name*/, int& /*code*/) { return false; }
};

struct typeNode_S {
    kwnTypeRec_S* type = nullptr;  // none for the "Generic Type" item of a tree without database
    std::u16string text;
    std::u16string icon;           // the type's icon name
    int parent = -1;               // -1: top level
    std::vector<int> children;     // in sibling order
};

class typeTreeModel_C final : public propFieldCommands_V {
public:
    explicit typeTreeModel_C(typeTreeEnv_V& env) : env_(env) {}
    ~typeTreeModel_C();
    typeTreeModel_C(const typeTreeModel_C&) = delete;
    typeTreeModel_C& operator=(const typeTreeModel_C&) = delete;

    // Fills the tree selecting the named type; an empty tree gets the root type "Generic Type"
    // (made in the database when one is open).
    void Init(std::u16string_view select);
    // Empties and fills the tree; selects the last type of that name in depth-first order, else
    // the first top-level one. Without a project it only empties.
    void FillTree(std::u16string_view select);
    // Empties the tree without reading the database (the project is closing) and lets go of the
    // page it shows (rule 5).
    void Empty();

    // ---- nodes (numbers stay valid until the next fill; removed nodes leave their parents)
    const std::vector<int>& Roots() const { return roots_; }
    const typeNode_S& Node(int n) const { return nodes_[static_cast<size_t>(n)]; }
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    int GetSelected() const { return selected_; }
    // Selects a node and shows its page (when the properties flag is on).
    void Select(int node);
    kwnTypeRec_S* GetSelectedType() const;
    int FindNode(const kwnTypeRec_S* type) const;
    // The window follows: node -1 means everything (rebuild), else that node's text and icon.
    std::function<void(int node)> onChanged;

    // ---- the page
    void SetPropertiesEnabled(bool on) { propertiesEnabled_ = on; }
    // Fills and shows the selected type's page; false when nothing was shown.
    bool ShowProperties();
    // Whether an item of the page last shown is fixed (categories, Name, Icon, inherited fields).
    bool IsFixedItem(int item) const { return fixed_.count(item) != 0; }

    // ---- pane commands
    bool HasProject() const;
    bool CanRemoveType() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    // The new type's node (selected; its label is edited next), -1 when none was made.
    int AddType();
    bool RemoveType();
    bool MoveUp();
    bool MoveDown();

    // ---- label editing and renames (rule 1)
    bool CanBeginLabelEdit(int node) const;
    enum labelEdit_E { labelAccepted, labelRefused };
    // Refused: the message was shown and the label is edited again.
    labelEdit_E EndLabelEdit(int node, std::u16string_view text);
    // The page's Name: the same rules for the node of the type.
    bool RenameType(kwnTypeRec_S* type, std::u16string_view text);
    // Sets the type's icon and the node's picture.
    bool SetTypeIcon(kwnTypeRec_S* type, std::u16string_view icon);

    // ---- the four field commands (propFieldCommands_V)
    bool IsFieldCommandEnabled(int id, int focusedItem) override;
    void DoFieldCommand(int id, int focusedItem) override;

    typeTreeEnv_V& Env() { return env_; }

private:
    int addNode(kwnTypeRec_S* type, int parent);
    void addSubtree(kwnTypeRec_S* type, int parent, std::u16string_view select, int& match, int depth);
    std::vector<int>& siblingsOf(int node);
    int indexAmongSiblings(int node);
    bool isRootGuarded(int node) const;
    bool isValidName(int node, std::u16string_view text) const;
    bool rename(int node, std::u16string_view text);
    void changed(int node) {
        if (onChanged) onChanged(node);
    }
    kwnFieldDefRec_S* fieldOf(int item) const;
    int previousSibling(int item, int step) const;

    typeTreeEnv_V& env_;
    std::vector<typeNode_S> nodes_;
    std::vector<int> roots_;
    int selected_ = -1;
    std::unordered_set<std::u16string> names_;
    std::unordered_set<int> fixed_;
    bool propertiesEnabled_ = true;
};
