| The stack pointer the program was entered with: the scheduler's entry code keeps it, and the game's
| shutdown leaves the program through it.
	at	0x47860
g_exit_sp:
	.long	0
