| The level-4 and level-3 vectors as the game found them; its handlers hand on to them and shutdown
| puts them back.
	at	0x47864
g_old_level4_vector:
	.long	0
g_old_level3_vector:
	.long	0
