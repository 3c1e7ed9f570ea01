// Routing pointer events: the top-most raycast target takes the press, events go to the
// nearest handler up the tree, canvas groups can let touches through, drags start past the
// threshold and stay with the element that began them, and a click needs the release over
// the element that took the press with no drag.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_system_component.h"
#include "platform/ui/mask.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::PointerLog;
using ui_test::UiTest;

namespace {

// Builds a small UI tree on one canvas for each test, plays pointer input through the UiTest
// helpers and compares what the handlers wrote down. Target puts a PointerLog on an image and
// points it at the fixture's journal, so events from different elements land in one list in the
// order they were sent. Entries have the form "Name:Event". Most checks compare the whole journal,
// so an extra event fails them as surely as a missing one. A test with several steps clears the
// journal in between, since entries pile up otherwise.
class EventSystemTest : public UiTest {
 protected:
  EventSystemTest() : canvas(MakeCanvas()) {}
  // An image at `r` on `parent` (the canvas by default) with a recording handler.
  PointerLog* Target(const std::string& name, Rect r, Transform* parent = nullptr) {
    Image* image = MakeImage(name, parent ? parent : canvas->GetTransform(), r);
    auto* log = image->GetGameObject()->AddComponent<PointerLog>();
    log->journal = &journal;
    return log;
  }
  Canvas* canvas;
  std::vector<std::string> journal;
};

TEST_F(EventSystemTest, TheFirstCanvasBringsAnEventSystemForTheNextFrame) {
  // The fixture has already made the canvas, yet no system exists until a frame has run, so this
  // check must come before the tap. Find can report that with null, whereas Get returns a
  // reference.
  EXPECT_EQ(EventSystem::Find(), nullptr);
  Target("Button", {0, 0, 100, 100});
  Tap({50, 50});  // routed in the very next frame
  EXPECT_NE(EventSystem::Find(), nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"Button:Down", "Button:Up", "Button:Click"}));
}

TEST_F(EventSystemTest, TheTopMostElementTakesThePress) {
  PointerLog* back = Target("Back", {0, 0, 200, 200});
  Target("Front", {50, 50, 200, 200});
  // (100, 100) lies in both rectangles, Back covering 0 to 200 and Front 50 to 250.
  Tap({100, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{"Front:Down", "Front:Up", "Front:Click"}));

  // The sibling order decides: moved last, the back element is drawn and hit on top.
  journal.clear();
  back->GetTransform()->SetAsLastSibling();
  Tap({100, 100});
  EXPECT_EQ(journal, (std::vector<std::string>{"Back:Down", "Back:Up", "Back:Click"}));

  // Where only one lies, that one.
  journal.clear();
  // Back ends at 200 and Front at 250, so only Front is under this point although Back is now on
  // top.
  Tap({225, 225});
  EXPECT_EQ(journal, (std::vector<std::string>{"Front:Down", "Front:Up", "Front:Click"}));
  journal.clear();
  Tap({600, 600});
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(EventSystem::Get().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheTree) {
  PointerLog* outer = Target("Outer", {0, 0, 400, 400});
  PointerLog* inner = Target("Inner", {0, 0, 300, 300}, outer->GetTransform());
  Image* icon = MakeImage("Icon", inner->GetTransform(), {10, 10, 50, 50});  // no handler
  Tap({20, 20});
  EXPECT_EQ(journal, (std::vector<std::string>{"Inner:Down", "Inner:Up", "Inner:Click"}));
  // Raycast reports the graphic that was hit, not the handler the events climbed to.
  EXPECT_EQ(EventSystem::Get().Raycast({20, 20}).gameObject, icon->GetGameObject());

  // With the inner handler off, the outer one is the nearest.
  journal.clear();
  // This turns off only the handler component. The icon is still what the pointer hits, and the
  // climb to a handler passes over Inner.
  inner->SetEnabled(false);
  Tap({20, 20});
  EXPECT_EQ(journal, (std::vector<std::string>{"Outer:Down", "Outer:Up", "Outer:Click"}));
}

TEST_F(EventSystemTest, WhatDoesNotTakeTouchesLetsThemThrough) {
  Target("Below", {0, 0, 300, 300});
  PointerLog* above = Target("Above", {0, 0, 300, 300});
  auto* group = above->GetGameObject()->AddComponent<CanvasGroup>();

  // Each row after the first changes one switch, so a failure points at that switch alone.
  struct Case {
    const char* name;
    bool blocksRaycasts;
    bool raycastTarget;
    bool active;
    const char* expectedDown;
  } cases[] = {
      {"blocking group", true, true, true, "Above:Down"},
      {"group that lets touches through", false, true, true, "Below:Down"},
      {"graphic that is not a raycast target", true, false, true, "Below:Down"},
      {"inactive element", true, true, false, "Below:Down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group->blocksRaycasts = c.blocksRaycasts;
    above->GetComponent<Image>()->raycastTarget = c.raycastTarget;
    above->GetGameObject()->SetActive(c.active);
    journal.clear();
    Press({100, 100});
    Release({100, 100});
    // Calling front() on an empty vector is undefined, so the test stops here when nobody took the
    // press.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), c.expectedDown);
  }

  // A group that lets touches through covers its whole branch ...
  above->GetGameObject()->SetActive(true);
  above->GetComponent<Image>()->raycastTarget = true;
  group->blocksRaycasts = false;
  // The child lies in Above's branch and has no group of its own yet, so (50, 50) is over Child,
  // Above and Below, and the first two both let the press through.
  PointerLog* child = Target("Child", {0, 0, 100, 100}, above->GetTransform());
  journal.clear();
  Press({50, 50});
  EXPECT_EQ(journal.front(), "Below:Down");
  Release({50, 50});
  // ... unless a group below ignores the groups above it.
  auto* childGroup = child->GetGameObject()->AddComponent<CanvasGroup>();
  // The child's own group now decides alone, with blocksRaycasts left at its default, while Above
  // still lets touches through.
  childGroup->ignoreParentGroups = true;
  journal.clear();
  Press({50, 50});
  EXPECT_EQ(journal.front(), "Child:Down");
  Release({50, 50});
}

TEST_F(EventSystemTest, MasksStopTouchesOutsideThem) {
  Image* frame = MakeImage("Frame", canvas->GetTransform(), {0, 0, 100, 100});
  frame->GetGameObject()->AddComponent<Mask>();
  // The child covers 50 to 250 on both axes but its mask only 0 to 100, so (75, 75) is inside
  // both.
  Target("Overflowing", {50, 50, 200, 200}, frame->GetTransform());
  Target("Beside", {150, 150, 50, 50});
  Press({75, 75});
  Release({75, 75});
  EXPECT_EQ(journal.front(), "Overflowing:Down");
  journal.clear();
  Tap({160, 160});
  EXPECT_EQ(journal.front(), "Beside:Down");
  journal.clear();
  // Beside starts at 150 and is not under this point, so an empty journal can only mean that the
  // mask stopped the touch from reaching Overflowing.
  Tap({120, 60});  // the child's rectangle, but outside the mask
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, PopupsWithNoDepthScaleTakeTouchesAndCollapsedOnesDoNot) {
  // Popups are laid out with a depth scale of 0 and grow from a scale of 0.
  RectTransform* popup = MakeRect("Popup", canvas->GetTransform(), {0, 0, 400, 400});
  // A depth scale of 0 leaves the full 3D transform without an inverse, so hit testing has to
  // manage on x and y. The slight growth keeps (350, 350) well inside Close.
  popup->SetLocalScale({1.005f, 1.005f, 0});
  Target("Close", {300, 300, 100, 100}, popup);
  Tap({350, 350});
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "Close:Down");
  journal.clear();
  popup->SetLocalScale({0, 0, 0});
  Tap({350, 350});
  // A popup scaled to nothing still has a position, so its corner is tapped as well as the place
  // where Close used to be.
  Tap({0, 0});
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasTakesTheTouchFirst) {
  Canvas* popup = MakeCanvas("Popup", 10);
  // Behind goes on the fixture's canvas and is made after the popup canvas, so creation order
  // alone would not explain Cover taking the touch.
  Target("Behind", {0, 0, 500, 500});
  Image* cover = MakeImage("Cover", popup->GetTransform(), {0, 0, 500, 500});
  auto* log = cover->GetGameObject()->AddComponent<PointerLog>();
  log->journal = &journal;
  Tap({10, 10});
  EXPECT_EQ(journal.front(), "Cover:Down");
  journal.clear();
  // The order is changed on a live canvas and must count from the next tap on.
  popup->sortingOrder = -1;
  Tap({10, 10});
  EXPECT_EQ(journal.front(), "Behind:Down");
}

// The rows at 10 and 10.5 pin the limit: moving exactly the threshold is still a click, and only
// more than that is a drag.
TEST_F(EventSystemTest, DragStartsOnlyPastTheThreshold) {
  Target("Knob", {0, 0, 400, 400});
  struct Case {
    float threshold;
    float distance;
    bool drags;
  } cases[] = {{10, 5, false}, {10, 10, false}, {10, 10.5f, true}, {30, 20, false}, {30, 31, true}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", moved " << c.distance);
    EventSystem::Get().pixelDragThreshold = c.threshold;
    journal.clear();
    Press({100, 100});
    // The factors 0.6 and 0.8 make a 3-4-5 triangle, so the pointer travels exactly c.distance in
    // a straight line. For 10.5 the offset is (6.3, 8.4): neither axis passes a threshold of 10,
    // but the length does.
    Move({100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
    // The release is at the point already moved to, so it adds no distance of its own.
    Release({100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
    const bool began = std::find(journal.begin(), journal.end(), "Knob:BeginDrag") != journal.end();
    EXPECT_EQ(began, c.drags);
    const bool clicked = std::find(journal.begin(), journal.end(), "Knob:Click") != journal.end();
    EXPECT_EQ(clicked, !c.drags);  // a drag is never also a click
  }
}

TEST_F(EventSystemTest, DragsStayWithTheElementThatBeganThem) {
  Target("Joystick", {0, 0, 100, 100});
  Target("Elsewhere", {300, 0, 100, 100});
  Press({50, 50});
  Move({80, 50});    // past the threshold: the drag begins
  Move({350, 50});   // over the other element
  Move({700, 700});  // over nothing
  Release({350, 50});
  // Elsewhere gets nothing, not even the release that happens over it. Joystick gets Up before
  // EndDrag, and no Click.
  EXPECT_EQ(journal, (std::vector<std::string>{"Joystick:Down", "Joystick:BeginDrag", "Joystick:Drag", "Joystick:Drag",
                                               "Joystick:Drag", "Joystick:Up", "Joystick:EndDrag"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheElementThatTookThePress) {
  Target("A", {0, 0, 100, 100});
  Target("B", {200, 0, 100, 100});
  // Released over another element: the press ends without a click on either.
  Press({50, 50});
  // The pointer jumps 200 pixels with the release itself, with no Move before it, and the journal
  // must show no drag. Up goes to A, which took the press, and not to B under the pointer.
  Release({250, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"A:Down", "A:Up"}));
  // Wandering off and back within the threshold still clicks.
  journal.clear();
  // The trip to x 250 is 200 pixels long, so the threshold is raised far above that to keep it
  // from turning into a drag, which would rule out the click.
  EventSystem::Get().pixelDragThreshold = 1000;
  Press({50, 50});
  Move({250, 50});
  Move({60, 50});
  Release({60, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"A:Down", "A:Up", "A:Click"}));
  // A press that began over nothing clicks nothing.
  journal.clear();
  // x 150 is in the gap between A, which ends at 100, and B, which starts at 200. The release over
  // A must not bring an Up either, as A never had a Down.
  Press({150, 50});
  Release({50, 50});
  EXPECT_TRUE(journal.empty());
}

// Takes drags only, like a scroll view.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Must be set before the first event arrives, because the handlers write through it without a
  // null check. The same holds for PressOnly.
  std::vector<std::string>* journal = nullptr;
  void OnBeginDrag(PointerEventData&) override { journal->push_back("List:BeginDrag"); }
  // Leaves no entry, so the expected journal does not depend on how many drag events a move
  // produces.
  void OnDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData&) override { journal->push_back("List:EndDrag"); }
};

// Takes presses and clicks only, like a button.
class PressOnly : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  std::vector<std::string>* journal = nullptr;
  // The class has no drag interfaces, so a drag that starts on it has to look further up the tree
  // for its handler.
  void OnPointerDown(PointerEventData&) override { journal->push_back("Slot:Down"); }
  void OnPointerUp(PointerEventData&) override { journal->push_back("Slot:Up"); }
  void OnPointerClick(PointerEventData&) override { journal->push_back("Slot:Click"); }
};

TEST_F(EventSystemTest, ADragLetsGoOfTheButtonItStartedOn) {
  Image* list = MakeImage("List", canvas->GetTransform(), {0, 0, 500, 500});
  list->GetGameObject()->AddComponent<DragOnly>()->journal = &journal;
  // The slot is a child of the list, so one press finds two receivers on the way up: the slot for
  // the press and the list for the drag.
  Image* slot = MakeImage("Slot", list->GetTransform(), {100, 100, 100, 100});
  slot->GetGameObject()->AddComponent<PressOnly>()->journal = &journal;
  // The slot takes the press and the list the drag; once the drag begins the slot lets go.
  Tap({150, 150});
  EXPECT_EQ(journal, (std::vector<std::string>{"Slot:Down", "Slot:Up", "Slot:Click"}));
  journal.clear();
  Press({150, 150});
  // y 190 is still inside the slot, which covers 100 to 200. It is the start of the drag, not
  // leaving the slot, that takes the press away.
  Move({150, 190});
  Release({150, 150});
  // Slot:Up comes with the start of the drag, before the real release, so the release over the
  // slot gives neither a second Up nor a Click.
  EXPECT_EQ(journal, (std::vector<std::string>{"Slot:Down", "List:BeginDrag", "Slot:Up", "List:EndDrag"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossTheBranch) {
  PointerLog* panel = Target("Panel", {0, 0, 400, 400});
  PointerLog* a = Target("A", {0, 0, 100, 100}, panel->GetTransform());
  PointerLog* b = Target("B", {200, 0, 100, 100}, panel->GetTransform());
  // Enter and exit entries are switched on for this test only, which keeps them out of the exact
  // journals the other tests compare.
  for (PointerLog* l : {panel, a, b}) l->logEnterExit = true;
  Move({50, 50});
  Move({250, 50});
  Move({350, 350});
  Move({900, 900});
  // Entering reports the child before its parent. Going from A to B, or from B to bare panel,
  // sends Panel nothing because the pointer never left its branch; Panel exits only at (900, 900).
  EXPECT_EQ(journal, (std::vector<std::string>{"A:Enter", "Panel:Enter", "A:Exit", "B:Enter", "B:Exit", "Panel:Exit"}));
}

TEST_F(EventSystemTest, DisabledButtonsDoNotClick) {
  RectTransform* group = MakeRect("Group", canvas->GetTransform(), {0, 0, 500, 500});
  Image* image = MakeImage("Button", group, {0, 0, 100, 100});
  auto* button = image->GetGameObject()->AddComponent<Button>();
  int clicks = 0;
  // The counter is captured by reference and set back to 0 for each row, so the one listener
  // serves them all.
  button->onClick.Add([&clicks] { ++clicks; });
  // The group sits on the button's parent, so its interactable flag has to reach the button down
  // the tree.
  auto* canvasGroup = group->GetGameObject()->AddComponent<CanvasGroup>();
  struct Case {
    const char* name;
    bool interactable;
    bool groupInteractable;
    bool enabled;
    int clicks;
  } cases[] = {
      {"interactable", true, true, true, 1},
      {"not interactable", false, true, true, 0},
      {"under a non-interactable group", true, false, true, 0},
      {"button component disabled", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    button->interactable = c.interactable;
    canvasGroup->interactable = c.groupInteractable;
    button->SetEnabled(c.enabled);
    Tap({50, 50});
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatTheyAreGivenEventsFor) {
  Image* image = MakeImage("Doomed", canvas->GetTransform(), {0, 0, 100, 100});
  auto* button = image->GetGameObject()->AddComponent<Button>();
  Ref<GameObject> doomed(image->GetGameObject());
  // The button is destroyed at once, inside its own click callback, while the event system is
  // still delivering that click. The lambda holds its own copy of the Ref, which turns false once
  // the object is gone.
  button->onClick.Add([doomed] { DestroyImmediate(doomed.Get()); });
  Tap({50, 50});
  EXPECT_FALSE(doomed);
  // Drags from where the button was, so the next press is routed with the last pressed object
  // gone.
  Drag({50, 50}, {90, 90});
  EXPECT_FALSE(EventSystem::Get().IsDragging());
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingElsewhereClearsIt) {
  Image* image = MakeImage("Button", canvas->GetTransform(), {0, 0, 100, 100});
  image->GetGameObject()->AddComponent<Button>();
  // The reference is taken before the first frame and used after both taps, so the system must
  // stay the same object throughout.
  EventSystem& events = EventSystem::Get();
  Tap({50, 50});
  EXPECT_EQ(events.GetCurrentSelectedGameObject(), image->GetGameObject());
  Tap({500, 500});
  EXPECT_EQ(events.GetCurrentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemTest, CameraCanvasesRouteThroughTheirCamera) {
  GameObject* camObject = GameObject::Create("Camera");
  // The camera stands away from the origin, so a hit test that left its position out would look in
  // the wrong place.
  camObject->GetTransform()->SetPosition({100, 50, -10});
  auto* camera = camObject->AddComponent<Camera>();
  camera->orthographicSize = 6.4f;
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  // Runs a frame with the new mode and camera before the button is laid out.
  Frame();
  Target("Button", {500, 900, 80, 120});
  // The button covers 500 to 580 by 900 to 1020, so the same numbers must name the same spot on
  // the screen as they do on the canvas.
  Tap({540, 960});
  EXPECT_EQ(journal.front(), "Button:Down");
}

TEST_F(EventSystemTest, TheSettingsComponentSetsTheThreshold) {
  GameObject* go = GameObject::Create("EventSystem");
  // While the object is inactive the field can be set before the component comes to life.
  // Activating it then carries the 42 over to the shared event system.
  go->SetActive(false);
  go->AddComponent<EventSystemComponent>()->pixelDragThreshold = 42;
  go->SetActive(true);
  EXPECT_EQ(EventSystem::Get().pixelDragThreshold, 42);
}

}  // namespace
