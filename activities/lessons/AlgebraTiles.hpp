// The algebra-tile rectangle: the pupil drags rectangular tiles from a tray onto a grid of cells and
// must fill it so that along every column all tiles have the same width and along every row the
// same height. While a tile is dragged, each cell under one of its unit squares lights green when
// free and red when taken; the squares learn this from the 2D volumes of the cells (tagged
// "BlockCell"), which report to the squares' own boxes at every physics step. A tile is placed only
// when every square lies over a free cell, each over a cell of its own; otherwise it goes back whole
// to the tray. The stick tile turns between portrait and landscape with a button.
#pragma once

#include "platform/core/registry.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/ui/drag_piece.hpp"
#include "platform/ui/pointer.hpp"

#include <vector>

namespace vantrel {

class BlockItem;

class BlockCell : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BlockCell>& t);
    engine::Ref<BlockItem> item;

    void Reset();
    void SetColour(engine::Color colour);
};

// One row of the grid, in column order.
struct Cell2D {
    std::vector<engine::Ref<BlockCell>> cells;
    static void Describe(engine::RecordBuilder<Cell2D>& t) { t.Field(VANTREL_MEMBER(Cell2D, cells)); }
};

class BlockItem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BlockItem>& t);
    bool canPlace = false;
    engine::Ref<BlockCell> tmpCell;
    engine::Ref<engine::Transform> originParent;
    engine::Vec3 firstPos;
    // The tile's width and height in cells.
    int i = 0;
    int j = 0;
    bool isStick = false;

    void SetFirstStep();
    void Reset();
    void PlaceBlock();

    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

class BlockGroup : public engine::Component,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
public:
    static void Describe(engine::TypeBuilder<BlockGroup>& t);
    engine::Ref<engine::Transform> originParent;
    std::vector<engine::Ref<BlockItem>> blocks;
    engine::DragPiece piece;

    bool CheckIsPlace() const;
    void Reset();

    void Awake() override { originParent = transform().parent(); }
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    bool EachOverACellOfItsOwn() const;
};

class Lesson2_8 : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Lesson2_8>& t);
    inline static engine::Ref<Lesson2_8> instance;

    engine::Ref<engine::GameObject> canvasMain;
    engine::Ref<engine::GameObject> canvasInput;
    engine::Ref<engine::GameObject> canvasResult;
    engine::Ref<engine::GameObject> panelSuccess;
    engine::Ref<engine::GameObject> panelFailed;
    engine::Ref<engine::GameObject> panel4_1;
    bool isPotrait = true;
    std::vector<engine::Ref<BlockGroup>> blockGroups;
    std::vector<Cell2D> cell2Ds;

    void Awake() override;
    void OnEnable() override { Prepare(); }
    void Prepare();
    void SwapRot();
    void CheckComplete();
};
VANTREL_STATIC(Lesson2_8, instance)

} // namespace vantrel
