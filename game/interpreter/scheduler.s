| The scheduler: the program's entry code and its endless main loop.
|
| The entry code keeps the stack pointer for the shutdown, sets up the string buffers and the rectangle
| list, runs the start-up, clears the effect voices, loads the main file with the master instance and
| then walks the instance table for ever. Each pass gives every instance of the active list, the master
| first, up to three runs of its bytecode through the statement loop: the message section while messages
| are pending and the section is not held, the main thread when its countdown runs out, and right after
| it the after-main section. After the last instance of a pass the renderer paces and draws the frame.
|
| Registers while the scheduler runs: A0 the instance table, D5 the running instance's handle, A6 its
| variable base, A2 and A5 the statement and operand tables, A4 the evaluation stack, D4 the call-stack
| index and A3 the script PC of the run. The renderer keeps all of them but D0.

	at	0x41edc
| END of the master instance comes here: the game is over.
R_041edc:
	bra.w	0x40442

| The program's entry, reached from its first instruction.
E_041ee0:
	move.l	a7,g_exit_sp.l
	move.l	#g_string_storage,g_string_buffers.l
	move.l	#g_string_storage+256,g_string_buffers+4.l
	move.l	#g_string_storage+512,g_string_buffers+8.l
	move.l	#g_rect_list,g_rect_list_ptr.l
E_041f0e:
	jsr	0x40010				| start-up
	jsr	0x47750				| clear the effect voices (changes A3)
	jsr	0x46cac				| load the main file and create the master instance
	lea	statement_table.l,a2
	lea	operand_table.l,a5
| The first pass, with the master instance.
E_041f2c:
	moveq	#0,d5
	bra.b	2f

| The next instance: the one after handle D5 in the active list. The kill of the running instance comes
| here too, with D5 the handle before the one it removed. After the last one the renderer draws the
| frame and the next pass starts with the master instance.
E_041f30:
	movea.l	g_instance_table.l,a0
	move.w	SLOT_NEXT(a0,d5.w),d5
	bne.b	3f
	jsr	R_043500.l
	bra.b	3f
	nop					| never reached
	jmp	R_041edc.l

2:	movea.l	g_instance_table.l,a0
| One instance's turn. The evaluation stack starts empty and serves all three runs.
3:
	movea.l	0(a0,d5.w),a6
	clr.b	g_collect_all.l
	clr.b	g_in_main_thread.l
	lea	g_eval_stack(pc),a4
| The message section, while messages are pending (flags bit 7) and the section is not held (bit 1). It
| starts at its first byte with the main thread's call-stack index; neither is kept afterwards.
	move.b	INST_FLAGS(a6),d0
	bpl.b	4f
	btst	#1,d0
	bne.b	4f
	movea.l	INST_RESOURCE(a6),a3
	move.l	RES_MESSAGES(a3),d0
	beq.b	4f
	lea	RES_MESSAGES(a3,d0.l),a3
	move.w	INST_SP(a6),d4
	move.w	d4,g_section_base.l
	jsr	R_043452.l
	jsr	R_04200a.l
	jsr	R_043464.l
| The main-thread gate: state 0 sleeps with its countdown frozen; a pending start (negative) becomes
| running; a running thread counts down and runs when its countdown reaches 0 (8 bits, so a period of 0
| runs it every 256th pass).
4:
	tst.b	INST_STATE(a6)
	beq.w	E_041f30
	bpl.b	1f
	move.b	#1,INST_STATE(a6)
1:	subq.b	#1,INST_COUNTDOWN(a6)
	bne.w	E_041f30
| The main thread resumes where its last run stopped, and keeps where this one stops.
	jsr	R_043452.l
	movea.l	INST_PC(a6),a3
	move.w	INST_SP(a6),d4
	addq.b	#1,g_in_main_thread.l
	jsr	R_04200a.l
	move.w	d4,INST_SP(a6)
	move.l	a3,INST_PC(a6)
| The after-main section, from its first byte, with the main thread's call-stack index.
	movea.l	INST_RESOURCE(a6),a3
	move.l	RES_AFTER_MAIN(a3),d0
	beq.b	1f
	clr.b	g_in_main_thread.l
	lea	RES_AFTER_MAIN(a3,d0.l),a3
	move.w	INST_SP(a6),d4
	move.w	d4,g_section_base.l
	jsr	R_04200a.l
1:	jsr	R_043464.l
	move.b	INST_PERIOD(a6),INST_COUNTDOWN(a6)
	bra.w	E_041f30
