# Stickers and balloons through the real binary: placed from their lists, dragged, a balloon's
# text typed, a sticker dropped on the delete box; the dumps show the outcome.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run ${LUMIDOLL} --headless --scene GameScene --data-dir ${WORK}/data)
set(list Canvas/GirlList2/itemList)

file(WRITE ${WORK}/script.txt "frames 2
click Canvas/GirlList2/menuBar/menuList/menu19
click ${list}/panel19/stickerList/StickerGrid/item3
click ${list}/panel19/stickerList/StickerGrid/item3
drag Sticker2/#0 300 1500
click Canvas/GirlList2/menuBar/menuList/menu20
click ${list}/panel20/balloonList/BalloonGrid/item1
drag Balloon2/#0 760 1450
click Balloon2/#0
type 메리 크리스마스
key enter
frames 2
dump ${WORK}/placed.json
drag Sticker2/#0 540 810
frames 2
dump ${WORK}/dropped.json
")
execute_process(COMMAND ${run} --script ${WORK}/script.txt RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sticker script exited with ${rc}: ${err}")
endif()

# Objects named "Sticker": the placed ones and the hidden template.
function(count_stickers file want)
  file(READ ${file} dump)
  string(REGEX MATCHALL "\"name\": \"Sticker\"" found "${dump}")
  list(LENGTH found n)
  if(NOT n EQUAL want)
    message(FATAL_ERROR "${file} shows ${n} objects named Sticker, not ${want}")
  endif()
endfunction()
count_stickers(${WORK}/placed.json 3)
count_stickers(${WORK}/dropped.json 2)

file(READ ${WORK}/placed.json dump)
string(FIND "${dump}" "메리 크리스마스\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the balloon does not show the typed text")
endif()
