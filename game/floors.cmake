# The game's floors, from the bottom up (apart by spaces); the folders of a
# floor, joined by commas, in the order their libraries link. A folder may
# include the floors below it and the folders before it on its own floor:
# events go up, calls go down. tests/tools checks every include line.
set(PIP_GAME_FLOORS "flow level,character,runner,dominos,ambient,analytics ui")
