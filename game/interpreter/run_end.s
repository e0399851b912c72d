| The statements that end a run.
|
| A run ends when a handler drops the statement loop's return address and returns: control lands in the
| scheduler after its call of the statement loop. YIELD does exactly that; RETURN at the top of a section
| and SLEEP in a main thread come here to do it.
	at	0x4282e
R_04282e:
	addq.l	#4,a7
	rts

| RETYIELD: in a main thread, RETURN and then end the run, so that the next run starts at the popped
| address; in a section, as YIELD.
R_042832:
	tst.b	g_in_main_thread.l
	beq.b	R_04282e
	jsr	R_042152.l
	bra.b	R_04282e

| END: the master instance ends the game; any other instance is killed, and the kill, seeing the running
| instance, goes back into the scheduler with the instance that followed it.
	at	0x42842
R_042842:
	move.w	d5,d0
	bne.b	1f
	jmp	R_041edc.l
1:	jmp	R_0473f8.l
