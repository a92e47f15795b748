#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

// One node of a dialog's layout tree: a control with a height change, and the nodes of the controls stacked
// top to bottom inside it. A dialog that collapses or grows groups of controls when it opens builds the tree
// (a root without control holding the window's top-level controls), calls AdjustWindowToNewLayout once and
// drops the tree. The pass moves every control down by the changes of the siblings above it, resizes the
// containers by the changes inside them and resizes the window by the total change.
//
// While a node holds a control, the control is not locked to its parent's bottom edge (the window's resize
// would stretch it otherwise); the node gives the old lock back when it goes.
class LayoutInfo {
public:
    // A node without control: the root of a tree.
    LayoutInfo() = default;
    // A node for control with a height change (0: the control only moves).
    explicit LayoutInfo(QWidget* control, int32_t heightAdjustment = 0);
    virtual ~LayoutInfo();

    LayoutInfo(const LayoutInfo&) = delete;
    LayoutInfo& operator=(const LayoutInfo&) = delete;

    // Appends child after the children appended before; children go top to bottom.
    void AppendLayout(std::shared_ptr<LayoutInfo> child);
    // The lowest height this node's control may get from its children's changes; 0 for none. Ignored on a
    // node without control.
    void SetLayoutMinimumHeight(int32_t height) { mMinLayoutHeight = height; }

    // The pass over this node and its subtree; offset is the sum of the changes of the siblings above.
    // Returns offset plus this node's change.
    int32_t AdjustLayout(int32_t offset);
    // Runs the pass from this node and changes the window's height (and its minimum height, when the window
    // could not be made smaller before) by the total change.
    void AdjustWindowToNewLayout(QWidget* window);

    QWidget* Control() const { return mControl; }
    int32_t HeightAdjustment() const { return mHeightAdjustment; }

private:
    // A shrinkable child absorbs the changes of its siblings; the rest of the pass treats it as any child.
    int32_t absorbIntoShrinkable(size_t shrinkable, size_t upTo, int32_t change);

    QPointer<QWidget> mControl;
    int32_t mHeightAdjustment = 0;
    std::vector<std::shared_ptr<LayoutInfo>> mInternalLayouts;
    int32_t mMinLayoutHeight = 0;
    bool mOldLockBottom = false;
};
