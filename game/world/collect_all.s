| The collect-all flag of the collision and search statements; the scheduler clears it before every
| instance's turn.
	at	0x47d4c
g_collect_all:
	.byte	0
