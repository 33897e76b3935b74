# The kept look through the real binary on one data folder: a look dressed and the game quit;
# the next start, through the menu's Play, shows the same finished look, pixel for pixel; the
# menu's "처음부터 꾸미기" then forgets it, and the start after that is the room's own start.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(list Canvas/GirlList2/itemList)

function(run_game name data script)
  file(WRITE ${WORK}/${name}.txt "${script}")
  execute_process(COMMAND ${LUMIDOLL} --headless --size 540x960 --data-dir ${WORK}/${data} ${ARGN}
                          --log ${WORK}/${name}.log --script ${WORK}/${name}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} script exited with ${rc}: ${err}")
  endif()
endfunction()

# A script that must stop with the runner's error (a path that is hidden or missing).
function(run_game_stops name data script why)
  file(WRITE ${WORK}/${name}.txt "${script}")
  execute_process(COMMAND ${LUMIDOLL} --headless --size 540x960 --data-dir ${WORK}/${data}
                          --log ${WORK}/${name}.log --script ${WORK}/${name}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${why} (the ${name} script exited with ${rc})")
  endif()
endfunction()

function(expect_same a b what)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${a} ${WORK}/${b} RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${what}: ${a} and ${b} differ")
  endif()
endfunction()

function(expect_in file text what)
  file(READ ${WORK}/${file} content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: ${file} has no ${text}")
  endif()
endfunction()

# The finished look after pressing done: the figure, its stickers and balloons, no panel.
set(finished "click Canvas/doneBtn2
wait 2.5
")

# 1. Dress: a dress, a hair colour, a sticker and a balloon with its own text; then quit.
run_game(dress data "frames 2
click Canvas/GirlList2/HCCBtn
click Canvas/GirlList2/colorlist/palettecolorlist_hair/Viewport/Swatches/5
click Canvas/GirlList2/HCCBtn
click Canvas/GirlList2/menuBar/menuList/menu11
click ${list}/panel11/dressList/DressGrid/item3
click Canvas/GirlList2/menuBar/menuList/menu19
click ${list}/panel19/stickerList/StickerGrid/item3
drag Sticker2/#0 300 1500
click Canvas/GirlList2/menuBar/menuList/menu20
click ${list}/panel20/balloonList/BalloonGrid/item1
drag Balloon2/#0 760 1450
click Balloon2/#0
type 또 만나요
key enter
frames 2
${finished}screenshot ${WORK}/dressed.png
quit
" --scene GameScene)
if(NOT EXISTS ${WORK}/data/look.json)
  message(FATAL_ERROR "quitting left no kept look")
endif()
expect_in(data/look.json "또 만나요" "the balloon's text is kept")

# 2. Start again from the menu; Play brings the same look back.
run_game(again data "wait 1
screenshot ${WORK}/menu.png
click Canvas/PlayBtn
wait 3
${finished}screenshot ${WORK}/again.png
quit
")
expect_same(dressed.png again.png "the look after the restart")
expect_in(again.log "꾸미던 옷을 다시 입혔습니다" "the kept look is put back")

# 3. Start over from the menu (its button is there to press while a look is kept); the menu
# then offers it no more, and the next room is the room's own start, as in a new folder.
run_game(over data "wait 1
click Canvas/newLookBtn
click Canvas/newLookBd/Frame/OkBtn
frames 2
quit
")
expect_in(over.log "toast: 새로 꾸밀 준비가 됐어요" "starting over is confirmed")
run_game_stops(offered data "wait 1\nclick Canvas/newLookBtn\n"
               "the menu offers a fresh start with no look kept")
run_game(fresh data "frames 2
${finished}screenshot ${WORK}/fresh.png
quit
" --scene GameScene)
run_game(new new "frames 2
${finished}screenshot ${WORK}/new.png
quit
" --scene GameScene)
expect_same(fresh.png new.png "the room after starting over")
